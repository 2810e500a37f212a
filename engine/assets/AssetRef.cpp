/*
 * Turns a data-file value into a loaded asset through the read context; JSON null succeeds with no
 * asset, while a null load result is an error.
 */
#include "engine/assets/AssetRef.h"

#include "engine/core/FieldCodec.h"

namespace engine::detail {

Status LoadAssetField(std::shared_ptr<Asset>& out, std::string& address, const Json& j, ReadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return {};
  if (!j.is_string()) return Status::Fail("expected an asset address, got " + JsonKind(j));
  if (!ctx.loadAsset) return Status::Fail("assets cannot be loaded here");
  // FieldCodec<AssetRef<T>>::Read quotes this address when its own type check fails.
  address = j.get<std::string>();
  auto loaded = ctx.loadAsset(address);
  if (!loaded) return Status::Fail(loaded.error());
  if (!loaded.value()) return Status::Fail("asset '" + address + "' is not of the field's type");
  out = loaded.value();
  return {};
}

}  // namespace engine::detail
