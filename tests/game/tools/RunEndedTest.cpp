// A runner whose run ends (dead or won) in the middle of a tool's scene stays so: the tool's pending
// steps do not put it back to running, and a tool reached after the end does nothing.
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "game/runner/tools/FoamDoor.h"
#include "game/runner/tools/LaserDoor.h"
#include "game/runner/tools/LintRoller.h"
#include "game/runner/tools/Wax.h"
#include "tests/game/tools/ToolFixture.h"

namespace furtest {
namespace {

using State = game::Actor::State;

struct SceneTool {
  // Becomes part of the test's name, where only spaces are replaced, so it should hold nothing but
  // letters, digits and spaces.
  const char* what;
  /// Builds the tool and starts its scene with the runner's collider.
  std::function<void(testing_support::TestWorld&, engine::Collider*)> start;
};

// Each entry has to leave the runner in the Boarding state with steps of the tool still to come.
const SceneTool kSceneTools[] = {
    {"foam door",
     [](testing_support::TestWorld& w, engine::Collider* runner) {
       engine::GameObject* door = w.Make("door");
       door->transform().SetPosition({0, 0, 0.34f});
       door->AddComponent<game::FoamDoor>()->OnTriggerEnter(runner);
     }},
    {"lint roller",
     [](testing_support::TestWorld& w, engine::Collider* runner) {
       engine::GameObject* roller = w.Make("roller");
       auto* zone = w.Make("zone", roller)->AddComponent<engine::BoxCollider>();
       roller->AddComponent<game::LintRoller>([&](game::LintRoller& r) { r.boxColliders = {zone}; });
       // The roller gets a frame before the contact, so its zones are in place when the runner
       // touches it.
       w.Step();
       roller->GetComponent<game::LintRoller>()->OnTriggerEnter(runner);
     }},
    {"wax strip",
     [](testing_support::TestWorld& w, engine::Collider* runner) {
       auto* wax = w.Make("wax")->AddComponent<game::Wax>();
       wax->OnTriggerEnter(runner);
       // At 60 fps this is about 1.17 s. The runner is back to Running by then, and it is the exit
       // below that sets Boarding again and schedules the tear.
       w.Step(70);  // rolling on
       wax->OnTriggerExit(runner);
     }},
};

// Each tool is paired with each way for a run to end, so a new entry in kSceneTools gets both
// tests without further work.
class RunEndsMidScene : public ToolFixture,
                        public ::testing::WithParamInterface<std::tuple<SceneTool, State>> {};

TEST_P(RunEndsMidScene, TheToolsPendingStepsLeaveTheEndedRunAlone) {
  const auto& [tool, end] = GetParam();
  MakeToolRunner(20);
  // Only the wax needs this file, and it has to exist before the tool starts.
  dir.Write("Wax/man_t.prefab", R"({"name": "sheet"})");
  tool.start(w, capsule);
  // Proves that the scene is under way. If the tool had ignored the contact, the checks below
  // would pass without testing anything.
  ASSERT_EQ(player->m_state, State::Boarding) << tool.what;
  player->SetState(end);
  // Outlasts the longest scene: the wax tears about 1.5 s after the exit and resets 2.2 s later,
  // 3.7 s in all.
  Run(4);
  EXPECT_EQ(player->m_state, end) << tool.what;
  EXPECT_FALSE(player->IsSheildTouch()) << tool.what;
}

// Gives names such as "foam_door_Dead" and "wax_strip_Win".
INSTANTIATE_TEST_SUITE_P(Tools, RunEndsMidScene,
                         ::testing::Combine(::testing::ValuesIn(kSceneTools),
                                            ::testing::Values(State::Dead, State::Win)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name + (std::get<1>(info.param) == State::Dead ? "_Dead" : "_Win");
                         });

TEST_F(ToolFixture, AToolReachedAfterTheRunEndedDoesNothing) {
  MakeToolRunner(0);
  engine::GameObject* gate = w.Make("gate");
  // Ten units on each side around the origin take in the whole body, so a living runner would lose
  // all fur here. The untouched fur below is therefore due to the ended run and not to a miss.
  gate->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.size = engine::Vec3(10); });
  auto* laser = w.Make("Laser", gate)->AddComponent<game::LaserDoor>();
  w.Step();
  // The order matters: the run has to be over before the contact.
  player->SetState(State::Dead);
  laser->OnTriggerEnter(capsule);
  EXPECT_FLOAT_EQ(fur->GetFurPer(), 1);
  EXPECT_EQ(player->score, 0);
}

}  // namespace
}  // namespace furtest
