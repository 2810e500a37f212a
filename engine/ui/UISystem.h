#pragma once
// The UI in the frame loop: finger input feeds the event system (and its over-UI test); in the
// render slot every root canvas is laid out for the current screen and, with a window, drawn on top
// of the 3D frame. Headless, layout runs the same and nothing is drawn.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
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

  /// Canvases announce themselves while they are enabled on an active object.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  /// The enabled root canvases in draw order (bottom first): sortingOrder, then hierarchy order.
  std::vector<Canvas*> RootCanvases();

  void OnRender() override;

 private:
  World& world_;
  EventSystem events_;
  CanvasDrawer drawer_;
  std::shared_ptr<bool> alive_;
  std::array<ScopedConnection, 3> fingerConnections_;  // down, update, up
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
