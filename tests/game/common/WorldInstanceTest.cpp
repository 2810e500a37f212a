/*
 * Checks that WorldInstance keeps one component per world. Controller registers itself on Awake
 * and reads itself back through Current, which follows the newest world still alive, while Of asks
 * a given world directly.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeOf.h"
#include "game/common/WorldInstance.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

class Controller : public engine::Component {
  ENGINE_COMPONENT(Controller, engine::Component)
 public:
  static Controller* ins() { return game::WorldInstance<Controller>::Current(); }
  void Awake() override { game::WorldInstance<Controller>::Set(*this); }
};
ENGINE_DEFINE_COMPONENT(Controller)

TEST(WorldInstance, EachWorldSeesItsOwnAndADestroyedOneReadsEmpty) {
  TestWorld a;
  EXPECT_EQ(Controller::ins(), nullptr);
  Controller* ca = a.Make("GameController")->AddComponent<Controller>();
  EXPECT_EQ(Controller::ins(), ca);
  {
    TestWorld b;
    EXPECT_EQ(Controller::ins(), nullptr) << "a second world does not see the first one's";
    Controller* cb = b.Make("GameController")->AddComponent<Controller>();
    EXPECT_EQ(Controller::ins(), cb);
    EXPECT_EQ(game::WorldInstance<Controller>::Of(a.world()), ca) << "the older world still finds its own";
    EXPECT_EQ(game::WorldInstance<Controller>::Of(b.world()), cb);
  }
  // The inner world has ended here, so Current must go back to the older world's controller
  // instead of staying empty.
  EXPECT_EQ(Controller::ins(), ca);
  a->Destroy(&ca->gameObject());
  // The slot is read after a frame has run since Destroy, and must then be null rather than a
  // stale pointer.
  a.Step();
  EXPECT_EQ(Controller::ins(), nullptr);
}

}  // namespace
