/*
 * Holds one program-wide catalogue pointer in a function-local static: null until set, borrowed
 * and never deleted here.
 */
#include "engine/assets/Assets.h"

namespace engine {
namespace {
AssetCatalogue*& Current() {
  static AssetCatalogue* current = nullptr;
  return current;
}
}  // namespace

void Assets::SetCatalogue(AssetCatalogue* catalogue) { Current() = catalogue; }
AssetCatalogue* Assets::catalogue() { return Current(); }

}  // namespace engine
