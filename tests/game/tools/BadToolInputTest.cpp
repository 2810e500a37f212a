// Tools authored without the parts they need: one error line naming the object, and they do nothing.
#include <cctype>
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "game/runner/tools/Barber.h"
#include "game/runner/tools/LaserDoor.h"
#include "game/runner/tools/LintRoller.h"
#include "game/runner/tools/Wax.h"
#include "tests/game/tools/ToolFixture.h"

namespace furtest {
namespace {

struct BadTool {
  // CaseName turns this into the test's name, so two entries must still differ once spaces and
  // punctuation have become underscores.
  const char* what;
  /// Builds the tool under "Level" and returns the component the runner touches.
  std::function<engine::Component*(testing_support::TestWorld&)> make;
  const char* error;  // part of the one error line, after the object's path
};

// Creates "Level" on first use and reuses it afterwards, so the object's path in the log reads
// "Level/<name>".
engine::GameObject* Under(testing_support::TestWorld& w, const char* name) {
  engine::GameObject* level = w->Find("Level") ? w->Find("Level") : w.Make("Level");
  return w.Make(name, level);
}

// Each entry leaves out one needed part and supplies those whose absence would be reported
// instead.
const BadTool kBadTools[] = {
    {"laser without its box",
     [](testing_support::TestWorld& w) -> engine::Component* {
       engine::GameObject* laser = Under(w, "Laser");
       // This box on the laser itself does not count. The box that cuts belongs on the parent, and
       // "Level" has none.
       laser->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
       return laser->AddComponent<game::LaserDoor>();
     },
     "LaserDoor 'Level/Laser': no box collider"},
    {"lint roller without rolling zones",
     [](testing_support::TestWorld& w) -> engine::Component* {
       return Under(w, "Roller")->AddComponent<game::LintRoller>();
     },
     "LintRoller 'Level/Roller': no rolling zones"},
    {"barber without a razor",
     [](testing_support::TestWorld& w) -> engine::Component* {
       return Under(w, "Barber")->AddComponent<game::Barber>();
     },
     "Barber 'Level/Barber': no razor template"},
    {"barber without the woman's anchors",
     [](testing_support::TestWorld& w) -> engine::Component* {
       // The template is supplied so that the anchors are what is missing. One anchor is then
       // removed from the woman's list, and the error is expected although the runner's model is
       // 'man_t'.
       engine::GameObject* razor = w.Make("razor");
       return Under(w, "Barber")->AddComponent<game::Barber>([&](game::Barber& b) {
         b.barber = razor;
         b.posWomanList.pop_back();
       });
     },
     "Barber 'Level/Barber': not five razor anchors for a woman"},
    {"wax on a model without strips",
     [](testing_support::TestWorld& w) -> engine::Component* {
       return Under(w, "Wax")->AddComponent<game::Wax>();
     },
     "Wax 'Level/Wax': the runner's model 'man_t' has no wax strips"},
};

class BadToolInput : public ToolFixture, public ::testing::WithParamInterface<BadTool> {};

// Touches the tool twice, about 2.5 s apart, so a tool that complained on each contact would log
// more than one line.
TEST_P(BadToolInput, LogsOneLineNamingTheObjectAndStaysInert) {
  MakeToolRunner(0);
  // Starts after the runner is built, so its messages are not counted, and before the tool is
  // made, so errors raised during creation are.
  testing_support::LogCapture log;
  engine::Component* tool = GetParam().make(w);
  // Gives the new component a frame before the contact.
  w.Step();
  tool->OnTriggerEnter(capsule);
  Run(2.5f);
  tool->OnTriggerEnter(capsule);
  Run(0.5f);
  ASSERT_EQ(log.errors().size(), 1u) << GetParam().what;
  EXPECT_NE(log.errors().front().find(GetParam().error), std::string::npos) << log.errors().front();
  // A share of 1 means that no fur has been removed.
  EXPECT_FLOAT_EQ(fur->GetFurPer(), 1);
  EXPECT_EQ(player->score, 0);
  EXPECT_EQ(player->m_state, game::Actor::State::Running);
  EXPECT_FALSE(player->IsSheildTouch());
}

// Test names may hold only letters, digits and underscores, so "barber without the woman's
// anchors" becomes "barber_without_the_woman_s_anchors".
std::string CaseName(const ::testing::TestParamInfo<BadTool>& info) {
  std::string name;
  // The cast below is needed because isalnum is undefined for negative values, which a plain char
  // can have.
  for (const char* c = info.param.what; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Tools, BadToolInput, ::testing::ValuesIn(kBadTools), CaseName);

}  // namespace
}  // namespace furtest
