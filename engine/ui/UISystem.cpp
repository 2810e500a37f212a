#include "engine/ui/UISystem.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"

namespace engine {

UISystem::UISystem(World& world) : world_(world), events_(world), alive_(std::make_shared<bool>(true)) {
  auto* input = world.GetSystem<InputSystem>();
  if (!input) return;
  FingerInput& fingers = input->fingers();
  // The handlers outlive this system inside the finger input; the flag makes them do nothing then.
  std::weak_ptr<bool> alive = alive_;
  EventSystem* events = &events_;
  fingers.SetOverGuiTest([alive, events](Vec2 p) { return !alive.expired() && events->IsPointerOverUI(p); });
  fingers.SubscribeDown([alive, events](const Finger& f) {
    if (!alive.expired()) events->PointerDown(f.index, f.screenPosition);
  });
  fingers.SubscribeUpdate([alive, events](const Finger& f) {
    if (!alive.expired()) events->PointerMove(f.index, f.screenPosition);
  });
  fingers.SubscribeUp([alive, events](const Finger& f) {
    if (!alive.expired()) events->PointerUp(f.index, f.screenPosition);
  });
}

UISystem::~UISystem() = default;

UISystem* UISystem::Current() {
  World* w = World::Current();
  return w ? w->GetSystem<UISystem>() : nullptr;
}

void UISystem::Relayout() {
  for (Canvas* c : events_.CanvasesInDrawOrder()) c->Relayout();
}

void UISystem::OnRender() {
  auto canvases = events_.CanvasesInDrawOrder();
  for (Canvas* c : canvases) c->Relayout();
  if (Graphics::Available()) drawer_.Draw(canvases);
}

}  // namespace engine
