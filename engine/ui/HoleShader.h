#pragma once
// The hole-cut overlay: an Image whose material uses "ShaderBooks/HoleShader" is drawn see-through
// inside up to four rectangles. Per slot k = 1..4 the material holds
//   _HoleRectk  (x0, y0, x1, y1) in the overlay's 0..1 space from its lower-left corner; all zero
//               means the slot is empty;
//   _HoleTexk   a texture whose alpha shapes the hole inside the rectangle;
//   _HoleUvk    the rectangle of that texture to use (xMin, yMin, xMax, yMax); all zero cuts the
//               whole rectangle.
// A point is inside a rectangle from its lower and left edges up to, not including, its upper and
// right edges.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

inline constexpr int kHoleSlots = 4;
inline constexpr const char* kHoleShaderName = "ShaderBooks/HoleShader";

/// A new material for the hole shader with every slot empty.
std::shared_ptr<Material> CreateHoleMaterial();
/// The property name of a slot ("_HoleRect" and 1 give "_HoleRect1").
std::string HoleProperty(const char* prefix, int slot);
/// How much of the overlay is left at a point of its 0..1 space (1: drawn, 0: fully cut) when the
/// hole textures are not sampled: the CPU side of the shader, used by tests and tools.
float HoleCoverage(const Material& material, Vec2 overlayPoint);

}  // namespace engine
