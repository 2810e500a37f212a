#pragma once
// A component field that holds a loaded asset, written in data files as its catalogue address.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/FieldCodec.h"

namespace engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}

  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return asset_; }
  std::string address() const { return asset_ ? asset_->address() : std::string(); }

 private:
  std::shared_ptr<T> asset_;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static Status Read(AssetRef<T>& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return {};
    }
    if (!j.is_string()) return Status::Fail("expected an asset address, got " + detail::JsonKind(j));
    if (!ctx.loadAsset) return Status::Fail("assets cannot be loaded here");
    auto loaded = ctx.loadAsset(j.get<std::string>());
    if (!loaded) return Status::Fail(loaded.error());
    auto typed = std::dynamic_pointer_cast<T>(loaded.value());
    if (!typed) return Status::Fail("asset '" + j.get<std::string>() + "' is not of the field's type");
    out = AssetRef<T>(std::move(typed));
    return {};
  }
  static Json Write(const AssetRef<T>& r) { return r ? Json(r.address()) : Json(nullptr); }
};

}  // namespace engine
