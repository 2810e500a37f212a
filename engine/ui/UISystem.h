#pragma once
// The UI in the frame loop: finger input feeds the event system (and its over-UI test); in the
// render slot every root canvas is laid out for the current screen and, with a window, drawn on top
// of the 3D frame. Headless, layout runs the same and nothing is drawn.
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/CanvasDrawer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class UISystem : public WorldSystem {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;

  /// The UI system of the current world, or null.
  static UISystem* Current();
  EventSystem& eventSystem() { return events_; }
  /// Lays out every root canvas for the current screen size (layout reads also do it themselves).
  void Relayout();
  /// Quads drawn last frame (0 headless).
  std::size_t lastQuadCount() const { return drawer_.lastQuadCount(); }

  void OnRender() override;

 private:
  World& world_;
  EventSystem events_;
  CanvasDrawer drawer_;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
