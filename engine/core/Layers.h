#pragma once
#include <array>
#include <initializer_list>
#include <string>

namespace engine {

/// The 32 named layers. Defaults include every layer the game uses; content may rename free slots.
class Layers {
 public:
  static constexpr int kCount = 32;
  /// Layer index of `name`, or -1.
  static int NameToLayer(const std::string& name);
  /// Name of layer `layer`, or "" for an unnamed or invalid one.
  static std::string LayerToName(int layer);
  /// Bit mask of the named layers (unknown names are ignored).
  static int GetMask(std::initializer_list<std::string> names);
  static void SetName(int layer, const std::string& name);
  static void ResetToDefaults();
};

}  // namespace engine
