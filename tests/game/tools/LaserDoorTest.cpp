#include "engine/physics/BoxCollider.h"
#include "game/common/AutoDestroy.h"
#include "game/runner/tools/LaserDoor.h"
#include "game/runner/tools/ToolRunner.h"
#include "tests/game/tools/ToolFixture.h"

namespace furtest {
namespace {

class LaserDoorTest : public ToolFixture {
 protected:
  /// A gate whose cutting box (half size `half`) is centred on `at`, with the laser beam below it.
  game::LaserDoor* MakeGate(engine::Vec3 at, float half) {
    engine::GameObject* gate = w.Make("g_laser");
    gate->transform().SetPosition(at);
    gate->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
      b.isTrigger = true;
      b.size = engine::Vec3(2 * half);
    });
    engine::GameObject* beam = w.Make("Laser", gate);
    beam->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
    return beam->AddComponent<game::LaserDoor>();
  }
  /// Limb piece 0 stands alone at x = 3; everything else at the origin.
  static std::vector<FurInfo> LonelyLimbLayout() {
    auto layout = NormalLayout(20, 30);
    layout[20].posX = 3;
    return layout;
  }
  int LooseFallingHair() {
    int n = 0;
    w->VisitObjects([&](engine::GameObject& go) {
      if (go.GetComponent<engine::Rigidbody>() && go.GetComponent<game::AutoDestroy>()) ++n;
    });
    return n;
  }
};

TEST_F(LaserDoorTest, CuttingOneLimbPieceCreditsOneWholeUnitAndDropsItsHair) {
  MakeToolRunner(0, LonelyLimbLayout());
  game::LaserDoor* laser = MakeGate({3, 0, 0}, 0.2f);
  w.Step();
  const float before = fur->GetFurPer();
  laser->OnTriggerEnter(capsule);
  // One limb piece is 0.58 / 30 = 0.01933 of the body, 0.87 of a unit: the tip rounds it up.
  EXPECT_NEAR(before - fur->GetFurPer(), 0.58f / 30, 1e-5f);
  EXPECT_EQ(player->score, 1);
  EXPECT_EQ(LooseFallingHair(), 1) << "the first cut piece falls as loose hair";
  EXPECT_EQ(player->m_state, game::Actor::State::Running) << "the laser does not stop the runner";
}

TEST_F(LaserDoorTest, CutFurIsRoundedUpToWholeUnitsButNeverPastAWholeNumber) {
  MakeToolRunner(0);
  struct Case {
    float per;
    int units;
  };
  // Shares added up in floats land a hair above whole units; those stay whole.
  const Case cases[] = {{0.58f / 30, 1},        {3 / 45.0f, 3}, {0.021f * 3, 3},
                        {1 / 45.0f + 1e-3f, 2}, {0, 0},         {1, 45}};
  for (const Case& c : cases) EXPECT_EQ(game::tools::UnitsUp(*player, c.per), c.units) << c.per;
}

TEST_F(LaserDoorTest, ABoxWithNoFurInsideCreditsNothing) {
  MakeToolRunner(0);
  game::LaserDoor* laser = MakeGate({0, 50, 0}, 0.2f);
  w.Step();
  laser->OnTriggerEnter(capsule);
  EXPECT_EQ(player->score, 0);
  EXPECT_FLOAT_EQ(fur->GetFurPer(), 1);
}

TEST_F(LaserDoorTest, AWholeBodyInTheBoxCreditsEveryUnitAndHalfTheHairFalls) {
  MakeToolRunner(0);
  game::LaserDoor* laser = MakeGate({0, 0, 0}, 5);
  w.Step();
  laser->OnTriggerEnter(capsule);
  EXPECT_FALSE(fur->IsHaveFur());
  EXPECT_EQ(player->score, 45);
  EXPECT_EQ(LooseFallingHair(), 10 + 15) << "every second piece of each list";
}

TEST_F(LaserDoorTest, OnlyTheRunnerTriggersIt) {
  MakeToolRunner(0);
  game::LaserDoor* laser = MakeGate({0, 0, 0}, 5);
  engine::GameObject* other = w.Make("ball");
  auto* ball = other->AddComponent<engine::CapsuleCollider>();
  w.Step();
  laser->OnTriggerEnter(ball);
  EXPECT_FLOAT_EQ(fur->GetFurPer(), 1);
}

}  // namespace
}  // namespace furtest
