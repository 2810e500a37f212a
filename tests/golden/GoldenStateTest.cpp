// Golden state hashes: a headless boot and the demo run each end in a known state. A change in
// behaviour changes the hash; whoever changes it puts the new value here and says why.
#include <gtest/gtest.h>

#include "app/demo/DemoTypes.h"
#include "game/services/UtcClock.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/SceneState.h"

namespace {

using testing_support::GameTestContext;
using testing_support::GameTestOptions;

GameTestOptions Shipped() {
  demo::RegisterDemoTypes(engine::TypeRegistry::Global());  // the demo scene's components
  GameTestOptions o;
  o.servicesFile = GameTestContext::ShippedServicesFile();
  return o;
}

// The start-up scenes, as the game boots without --scene.
void Boot(GameTestContext& game) {
  game::UtcClock::SetSource([] { return 1'700'000'000.0; });
  ASSERT_TRUE(game.LoadScene("Launch"));
  game.RunFor(4);
}

// The demo scene steered once to the right and once back.
void PlayDemo(GameTestContext& game, float dragRight = 200) {
  auto loaded = game.LoadScene("demo");
  ASSERT_TRUE(loaded) << loaded.error();
  game.Step(30);
  game.Drag({270, 300}, {270 + dragRight, 300}, 0.5f);
  game.Step(30);
  game.Drag({400, 300}, {200, 300}, 0.5f);
  game.RunFor(1);
}

TEST(GoldenState, HeadlessBoot) {
  GameTestContext game(Shipped());
  Boot(game);
  ASSERT_EQ(game->activeScene().name(), "GameScene");
  EXPECT_EQ(game.events().Count("ads", "LoadBanner"), 1u);
  EXPECT_GOLDEN_HASH("boot", 0x4f43ab18076ae4e6ull, game.world());
}

TEST(GoldenState, DemoRun) {
  GameTestContext game(Shipped());
  PlayDemo(game);
  EXPECT_GOLDEN_HASH("demo", 0xf7376258844e71cdull, game.world());
}

TEST(GoldenState, SameInputSameHashOtherInputOtherHash) {
  std::uint64_t first = 0, again = 0, other = 0;
  {
    GameTestContext game(Shipped());
    PlayDemo(game);
    first = game.StateHash();
    // A new run in the same process starts from nothing the old one left behind.
    game.Restart();
    PlayDemo(game);
    again = game.StateHash();
  }
  {
    GameTestContext game(Shipped());
    PlayDemo(game, 60);
    other = game.StateHash();
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other) << "the hash must see where the runner was steered";
}

TEST(GoldenState, TwoWorldsBootingSideBySideDoNotShareState) {
  GameTestContext alone(Shipped());
  Boot(alone);
  std::uint64_t golden = alone.StateHash();
  GameTestContext first(Shipped());
  game::UtcClock::SetSource([] { return 1'700'000'000.0; });
  ASSERT_TRUE(first.LoadScene("Launch"));
  first.RunFor(1);
  // A second game in the same process, booted while the first is half way.
  GameTestContext second(Shipped());
  Boot(second);
  first.RunFor(3);
  EXPECT_EQ(second.StateHash(), golden);
  EXPECT_EQ(first.StateHash(), golden);
  EXPECT_EQ(first.events().Count("ads", "LoadBanner"), 1u);
  EXPECT_EQ(second.events().Count("ads", "LoadBanner"), 1u);
}

}  // namespace
