/*
 * Turns a short resource name into one catalogue address by probing every registered extension in
 * the folder, then loads that address through the catalogue. Nothing is remembered between calls,
 * so files and loaders added later are seen by the next lookup.
 */
#include "engine/assets/Resources.h"

#include <utility>
#include <vector>

namespace engine {

Resources::Resources(AssetCatalogue& catalogue, std::string folder)
    : catalogue_(catalogue), folder_(std::move(folder)) {}

Result<std::string> Resources::FindAddress(std::string_view name) const {
  const std::string printable = AddressPolicy::Printable(name);
  if (name.empty()) return Result<std::string>::Fail("resource name '' refused: it is empty");
  std::string base = folder_ + "/" + std::string(name);
  // The joined folder and name are checked before any existence test, so a refused name never
  // reaches the catalogue's files.
  if (Status text = AddressPolicy::CheckText(base); !text) {
    return Result<std::string>::Fail("resource '" + printable + "' refused: " + text.error());
  }

  std::vector<std::string> tried;
  std::vector<std::string> found;
  // Runs through all suffixes without stopping at the first match, so that two matches are
  // reported. With ".prefab" and ".asset.json" registered, "hud" tries "resources/hud.prefab" and
  // "resources/hud.asset.json"; if both exist the lookup fails.
  for (const std::string& suffix : catalogue_.RegisteredExtensions()) {
    std::string address = base + suffix;
    tried.push_back(address);
    if (catalogue_.Exists(address)) found.push_back(address);
  }
  auto join = [](const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& item : list)
      out += (out.empty() ? "'" : ", '") + AddressPolicy::Printable(item) + "'";
    return out;
  };
  if (found.empty()) {
    if (tried.empty()) {
      return Result<std::string>::Fail("resource '" + printable +
                                       "' not found: no loader extensions are registered");
    }
    return Result<std::string>::Fail("resource '" + printable + "' not found under content root '" +
                                     catalogue_.policy().root().string() + "'; tried " + join(tried));
  }
  if (found.size() > 1) {
    return Result<std::string>::Fail("resource '" + printable + "' is ambiguous: " + join(found) +
                                     " all exist");
  }
  return found.front();
}

Result<std::shared_ptr<Asset>> Resources::LoadResource(std::string_view name) {
  auto found = FindAddress(name);
  if (!found) return Result<std::shared_ptr<Asset>>::Fail(found.error());
  return catalogue_.LoadSync(found.value());
}

}  // namespace engine
