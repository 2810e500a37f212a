/*
 * Connects finger input to UI events and renders the registered canvases. The constructor picks up
 * existing canvases and subscribes to the finger signals; later canvases arrive through Register.
 * RootCanvases filters and sorts the list, and OnRender uses that one result for both layout and
 * drawing, with all layouts done before the draw.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"

namespace engine {

UISystem::UISystem(World& world) : world_(world), events_(world), alive_(std::make_shared<bool>(true)) {
  // Canvases enabled before this system was added.
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) Register(*c);
  auto* input = world.GetSystem<InputSystem>();
  // The input system is looked up only here, so it must already be in the world for the UI to
  // receive pointer events.
  if (!input) return;
  FingerInput& fingers = input->fingers();
  // The test outlives this system inside the finger input; the flag makes it answer no then.
  std::weak_ptr<bool> alive = alive_;
  // The handlers hold this raw pointer. The connections are declared after events_, so they are
  // destroyed before it.
  EventSystem* events = &events_;
  fingers.SetOverGuiTest([alive, events](Vec2 p) { return !alive.expired() && events->IsPointerOverUI(p); });
  fingerConnections_[0] = fingers.onFingerDown.Connect(
      [events](const Finger& f) { events->PointerDown(f.index, f.screenPosition); });
  fingerConnections_[1] = fingers.onFingerUpdate.Connect(
      [events](const Finger& f) { events->PointerMove(f.index, f.screenPosition); });
  fingerConnections_[2] =
      fingers.onFingerUp.Connect([events](const Finger& f) { events->PointerUp(f.index, f.screenPosition); });
}

UISystem::~UISystem() = default;

void UISystem::Register(Canvas& canvas) {
  // Makes repeated registration harmless, for instance for a canvas the constructor has already
  // found.
  for (auto& c : canvases_) {
    if (c.get() == &canvas) return;
  }
  canvases_.push_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

namespace {
// Where an object comes in a walk of the loaded scenes: scene, root, then child indices.
std::vector<int> HierarchyKey(World& world, const Transform& t) {
  std::vector<int> key;
  // Collected from leaf to root and reversed below: the second child of the third root in scene 0
  // gives {0, 2, 1}.
  for (const Transform* p = &t; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
  int scene = 0;
  auto scenes = world.loadedScenes();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i] == t.gameObject().scene()) scene = static_cast<int>(i);
  }
  key.push_back(scene);
  std::reverse(key.begin(), key.end());
  return key;
}
}  // namespace

std::vector<Canvas*> UISystem::RootCanvases() {
  // Dropping null references first lets the loop below dereference each entry unchecked.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Entry> roots;
  for (auto& c : canvases_) {
    Canvas* canvas = c.get();
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    roots.push_back({canvas, HierarchyKey(world_, canvas->transform())});
  }
  std::sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // Vectors compare lexicographically, so a parent's {0, 2} sorts before its child's {0, 2, 1}
    // and is drawn beneath it.
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : roots) out.push_back(e.canvas);
  return out;
}

UISystem* UISystem::Current() {
  World* w = World::Current();
  return w ? w->GetSystem<UISystem>() : nullptr;
}

void UISystem::Relayout() {
  for (Canvas* c : RootCanvases()) c->Relayout();
}

void UISystem::OnRender() {
  auto canvases = RootCanvases();
  for (Canvas* c : canvases) c->Relayout();
  if (Graphics::Available()) drawer_.Draw(canvases);
}

}  // namespace engine
