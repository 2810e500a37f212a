#pragma once
// A component field that holds a loaded asset, written in data files as its catalogue address.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/FieldCodecFwd.h"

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

namespace detail {
/// Loads the asset a data-file value names (null for none); `address` is the name, for messages.
Status LoadAssetField(std::shared_ptr<Asset>& out, std::string& address, const Json& j, ReadContext& ctx);
}  // namespace detail

template <class T>
struct FieldCodec<AssetRef<T>> {
  static Status Read(AssetRef<T>& out, const Json& j, ReadContext& ctx) {
    std::shared_ptr<Asset> loaded;
    std::string address;
    if (auto s = detail::LoadAssetField(loaded, address, j, ctx); !s) return s;
    auto typed = std::dynamic_pointer_cast<T>(loaded);
    if (loaded && !typed) return Status::Fail("asset '" + address + "' is not of the field's type");
    out = AssetRef<T>(std::move(typed));
    return {};
  }
  // J is Json: a template, so this header needs only the JSON library's declarations.
  template <class J = Json>
  static J Write(const AssetRef<T>& r) {
    return r ? J(r.address()) : J(nullptr);
  }
};

}  // namespace engine
