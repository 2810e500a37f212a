/*
 * Loads settings assets in two parts: a process-wide table from type name to reader, and a
 * catalogue loader that parses the JSON, picks the reader by its "type" and hands it "fields". A
 * type must be in the table before a file naming it is loaded, or the load fails.
 */
#include "engine/assets/DataAsset.h"

#include "engine/assets/ContentLoader.h"
#include "engine/core/FieldCodec.h"

namespace engine {
namespace {
std::map<std::string, DataAssetTypes::Reader>& Readers() {
  // Built on the first call, so types can register during static initialisation in any order.
  static std::map<std::string, DataAssetTypes::Reader> readers;
  return readers;
}
}  // namespace

// A second registration under the same name replaces the first reader.
void DataAssetTypes::Add(const std::string& name, Reader reader) { Readers()[name] = std::move(reader); }

const DataAssetTypes::Reader* DataAssetTypes::Find(const std::string& name) {
  auto it = Readers().find(name);
  return it == Readers().end() ? nullptr : &it->second;
}

void InstallDataAssetLoader(AssetCatalogue& catalogue) {
  catalogue.RegisterLoader(".asset.json", [](const LoadRequest& req) -> Result<std::shared_ptr<Asset>> {
    using R = Result<std::shared_ptr<Asset>>;
    auto parsed = ParseJsonAsset(req.catalogue, req.address);
    if (!parsed) return R::Fail(parsed.error());
    const Json& j = parsed.value();
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      return R::Fail(req.address + ": a settings asset needs a \"type\" string");
    }
    std::string type = j["type"].get<std::string>();
    const DataAssetTypes::Reader* reader = DataAssetTypes::Find(type);
    if (!reader) return R::Fail(req.address + ": unknown settings asset type '" + type + "'");
    ReadContext ctx;
    // Captures the request by reference, so the context must not outlive this loader call.
    ctx.loadAsset = [&req](const std::string& address) { return req.catalogue.LoadSync(address); };
    // Missing "fields" becomes an empty object; indexing a const Json by an absent key is
    // undefined.
    auto asset = (*reader)(j.contains("fields") ? j["fields"] : Json::object(), ctx);
    if (!asset) return R::Fail(req.address + ": " + asset.error());
    return asset;
  });
}

}  // namespace engine
