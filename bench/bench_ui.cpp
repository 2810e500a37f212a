// Cost of the UI per frame headless (layout of a screen full of widgets), of hit testing, of
// laying out Chinese text, and of drawing an atlas from its recipe.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"

namespace {

// A settlement-like screen: `rows` rows, each a panel with an icon, a label and a button.
void BuildScreen(engine::World& world, int rows) {
  engine::GameObject* root = world.CreateGameObject("Canvas");
  root->AddComponent<engine::Canvas>();
  for (int i = 0; i < rows; ++i) {
    engine::GameObject* row = world.CreateGameObject("Row", &root->transform());
    auto& rt = engine::RectTransform::Of(*row);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetSizeDelta({-40, 90});
    rt.SetAnchoredPosition({0, -60.0f - 100.0f * static_cast<float>(i % 12)});
    row->AddComponent<engine::Image>();
    engine::GameObject* icon = world.CreateGameObject("Icon", &row->transform());
    engine::RectTransform::Of(*icon).SetSizeDelta({70, 70});
    icon->AddComponent<engine::Image>();
    engine::GameObject* label = world.CreateGameObject("Label", &row->transform());
    engine::RectTransform::Of(*label).SetSizeDelta({300, 60});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "关卡 " + std::to_string(i + 1);
    text->fontSize = 40;
    engine::GameObject* button = world.CreateGameObject("Button", &row->transform());
    engine::RectTransform::Of(*button).SetSizeDelta({160, 70});
    engine::RectTransform::Of(*button).SetAnchoredPosition({250, 0});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
  }
}

void BM_UiFrameHeadless(benchmark::State& state) {
  engine::World world;
  engine::InstallDefaultSystems(world);
  BuildScreen(world, static_cast<int>(state.range(0)));
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_UiFrameHeadless)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

// What the UI costs a frame of a big 3D scene with one small HUD: finding the canvases.
void BM_UiOverLargeScene(benchmark::State& state) {
  engine::World world;
  world.AddSystem(std::make_shared<engine::UISystem>(world));
  for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("prop");
  BuildScreen(world, 5);
  world.Step();
  auto* ui = world.GetSystem<engine::UISystem>();
  for (auto _ : state) ui->OnRender();
}
BENCHMARK(BM_UiOverLargeScene)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
  engine::World world;
  engine::InstallDefaultSystems(world);
  BuildScreen(world, static_cast<int>(state.range(0)));
  world.Step();
  engine::EventSystem& events = world.GetSystem<engine::UISystem>()->eventSystem();
  for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll({520, 1100}));
}
BENCHMARK(BM_UiHitTest)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutChinese(benchmark::State& state) {
  engine::Font* font = engine::Font::Default().get();
  if (!font) {
    state.SkipWithError("no UI font");
    return;
  }
  std::string text;
  for (int i = 0; i < 20; ++i) text += "加载关卡中，请稍候。Loading level ";
  engine::TextSettings s;
  s.fontSize = 36;
  s.box = {0, 0, 600, 2000};
  engine::LayoutText(font, text, s);  // glyphs rasterised once, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(engine::LayoutText(font, text, s));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(engine::DecodeUtf8(text).size()));
}
BENCHMARK(BM_TextLayoutChinese)->Unit(benchmark::kMicrosecond);

void BM_AtlasFromRecipe(benchmark::State& state) {
  const std::string root = FURRUN_CONTENT_DIR;
  for (auto _ : state) {
    engine::AssetCatalogue catalogue(root);
    engine::InstallSpriteAtlasLoader(catalogue);
    auto atlas = engine::LoadSpriteAtlas(catalogue, "UI Sprite Atlas");
    if (!atlas) {
      state.SkipWithError(atlas.error().c_str());
      return;
    }
    // The sprites are drawn when the page goes to the GPU, one piece at a time: count that too.
    std::size_t bytes = 0;
    atlas.value()->Find("white").value()->texture()->ForEachPiece(
        [&](const engine::TexturePiece& p) { bytes += p.rgba.size(); });
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_AtlasFromRecipe)->Unit(benchmark::kMillisecond);

// The same screen drawn for real in an offscreen window (software GL), waiting for the GPU each
// frame; 0 rows is the cost of a frame without UI.
void BM_UiFrameDrawn(benchmark::State& state) {
  auto window = engine::Window::Open({540, 960, "bench", false});
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  engine::World world;
  engine::InstallDefaultSystems(world);
  world.GetSystem<engine::RenderSystem>()->SetFinishEachFrame(true);
  BuildScreen(world, static_cast<int>(state.range(0)));
  world.Step(2);
  for (auto _ : state) world.Step();
  state.counters["quads"] = static_cast<double>(world.GetSystem<engine::UISystem>()->lastQuadCount());
  state.SetLabel(window.value()->rendererName());
}
BENCHMARK(BM_UiFrameDrawn)->Arg(0)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
