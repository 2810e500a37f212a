/*
 * Maps layer names to indices and back through one table of 32 names shared by the whole process.
 * A rename through SetName affects later lookups everywhere until ResetToDefaults.
 */
#include "engine/core/Layers.h"

namespace engine {
namespace {

std::array<std::string, Layers::kCount> Defaults() {
  std::array<std::string, Layers::kCount> n{};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  n[8] = "Ground";
  n[9] = "Player";
  n[10] = "Obstacle";
  n[11] = "NoCollison";  // the game's own spelling
  return n;
}

std::array<std::string, Layers::kCount>& Names() {
  static auto names = Defaults();
  return names;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed slots hold an empty string, so with the defaults an empty query would otherwise match
  // slot 3.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kCount; ++i) {
    if (n[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return "";
  return Names()[layer];
}

int Layers::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const auto& name : names) {
    int l = NameToLayer(name);
    // GetMask({"UI", "Player"}) sets bits 5 and 9 under the default names, giving 32 + 512 = 544.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = name;
}

void Layers::ResetToDefaults() { Names() = Defaults(); }

}  // namespace engine
