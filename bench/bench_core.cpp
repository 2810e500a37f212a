// Frame cost of many updating components, and instantiate/destroy of a large prefab.
#include <benchmark/benchmark.h>

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace {

// Does one small transform write per frame, so the frame benchmark measures mostly the cost of
// calling many components.
class Mover : public engine::Component {
  ENGINE_COMPONENT(Mover, engine::Component)
 public:
  float speed = 1;
  engine::Ref<engine::Transform> target;
  void Update() override {
    // Uses a fixed 0.016 instead of the world's frame time, so at speed 1 each call moves the
    // object 0.016 forward.
    transform().SetLocalPosition(transform().localPosition() + engine::Vec3(0, 0, speed * 0.016f));
  }
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &Mover::speed);
    f.Add("target", &Mover::target);
  }
};
ENGINE_DEFINE_COMPONENT(Mover)

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateGameObject("m")->AddComponent<Mover>();
  // Kept out of the timed loop, so first-frame work is not counted.
  world.Step();  // starts
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A template of 200 objects: a root, 19 groups of 10 and a component on each that points at its parent.
engine::GameObject* MakeTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateGameObjectIn(world.templateScene(), "level");
  int made = 1;
  engine::Transform* group = nullptr;
  // The count covers the root and the pieces but not the groups. A group opens at 1, 11 and so on
  // up to 191, and the last one gets the nine pieces 191 to 199.
  while (made < 200) {
    if (made % 10 == 1) group = &world.CreateGameObject("group", &root->transform())->transform();
    auto* go = world.CreateGameObject("piece", group);
    go->AddComponent<Mover>()->target = &go->transform().parent()->gameObject().transform();
    ++made;
  }
  return root;
}

void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
  engine::World world;
  engine::GameObject* tmpl = MakeTemplate(world);
  for (auto _ : state) {
    engine::GameObject* copy = world.Instantiate(*tmpl);
    world.Destroy(copy);
    // The timing includes this whole step as well as the copy and the destroy; BM_EmptyFrame shows
    // what a bare step costs.
    world.Step();
  }
}
BENCHMARK(BM_InstantiateAndDestroyPrefab)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
