// The game's multicast is the engine signal: a game component's listener ends with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Multicast.h"
#include "tests/support/TestWorld.h"

namespace {

// Four listeners cover the cases: an owner destroyed before the raise, an owner destroyed by its
// own listener, a second listener of that same owner, and one without an owner.
TEST(Multicast, ListenerEndsWithItsOwnerInsideOrOutsideARaise) {
  testing_support::TestWorld w;
  game::Multicast<int> event;
  std::vector<std::string> calls;
  engine::GameObject* outside = w.Make("outside");
  engine::GameObject* inside = w.Make("inside");
  event.Connect(outside, [&](int v) { calls.push_back("outside " + std::to_string(v)); });
  event.Connect(inside, [&](int v) {
    calls.push_back("inside " + std::to_string(v));
    w->Destroy(inside);
  });
  // Connected after the listener that destroys their shared owner, so it must stay silent even
  // within the raise already under way.
  event.Connect(inside, [&](int v) { calls.push_back("inside again " + std::to_string(v)); });
  event.Connect([&](int v) { calls.push_back("free " + std::to_string(v)); });
  w->Destroy(outside);
  // No frame has run since outside was destroyed, yet its listener must already be quiet.
  event.Emit(1);
  w.Step();
  event.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"inside 1", "free 1", "free 2"}));
}

}  // namespace
