// Asynchronous loads complete in the world's frame once the default loaders are installed, at one
// place in the frame: after delayed calls and routines, before the tweens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/CatalogueSystem.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AssetCatalogue;
using engine::AssetHandle;
using engine::CatalogueSystem;
using testing_support::TestWorld;

// Ties a world to a catalogue through the default loaders. The catalogue is built from the content
// root, so it must be declared after it, and it is held by pointer so that a test can destroy it
// while the world lives on.
class CatalogueInFrame : public ::testing::Test {
 protected:
  CatalogueInFrame() : catalogue(std::make_unique<AssetCatalogue>(content.root())) {
    content.Write("data/a.bytes", "A");
    engine::InstallDefaultLoaders(w.world(), *catalogue);
  }
  ContentDir content;
  TestWorld w;
  std::unique_ptr<AssetCatalogue> catalogue;
};

TEST_F(CatalogueInFrame, EveryFrameCompletesLoadsOnceEvenWhenInstalledTwice) {
  engine::InstallDefaultLoaders(w.world(), *catalogue);
  ASSERT_NE(w->GetSystem<CatalogueSystem>(), nullptr);
  AssetHandle h = catalogue->LoadAsync("data/a.bytes");
  w.Step();
  EXPECT_FALSE(h.IsDone()) << "never in the frame after which it started";
  w.Step();
  EXPECT_TRUE(h.Succeeded());
  // Two frames make two updates; a second system from the repeated install would have doubled the
  // count.
  EXPECT_EQ(catalogue->updateCount(), 2u);
}

TEST_F(CatalogueInFrame, CompletionsComeAfterDelayedCallsAndBeforeTweens) {
  std::vector<std::string> order;
  AssetHandle h = catalogue->LoadAsync("data/a.bytes");
  // Uses up the load's first update, so that it completes in the next frame, together with the
  // call and the tween set up below.
  w.Step();
  engine::GameObject* go = w.Make("caller");
  w->scheduler().Schedule(
      nullptr, [&] { order.push_back("delayed call"); }, 0);
  engine::tween::NewSequence(go).AppendCallback([&] { order.push_back("tween"); });
  // Registered last but expected in the middle, so the order comes from the frame and not from
  // registration.
  h.OnCompleted([&](const AssetHandle&) { order.push_back("completed"); });
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"delayed call", "completed", "tween"}));
}

TEST_F(CatalogueInFrame, AWorldThatOutlivesItsCatalogueStepsSafely) {
  AssetHandle h = catalogue->LoadAsync("data/a.bytes");
  catalogue.reset();
  // Enough frames for the load to have completed, had its catalogue survived.
  w.Step(3);
  ASSERT_NE(w->GetSystem<CatalogueSystem>(), nullptr);
  EXPECT_EQ(w->GetSystem<CatalogueSystem>()->catalogue(), nullptr);
  EXPECT_FALSE(h.IsValid());
}

}  // namespace
