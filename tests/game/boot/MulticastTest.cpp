/*
 * Checks an event that calls its listeners in the order they subscribed and removes them by the id
 * Subscribe returned, also when a listener changes the list during a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boot/Multicast.h"

namespace {

TEST(Multicast, ListenersRunInOrderAndUnsubscribeById) {
  game::Multicast<int> event;
  std::vector<std::string> calls;
  int a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  EXPECT_NE(a, 0);
  event.Raise(1);
  EXPECT_TRUE(event.Unsubscribe(a));
  EXPECT_FALSE(event.Unsubscribe(a));
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Multicast, ChangesWhileRaisingTakeEffectSafely) {
  game::Multicast<> event;
  std::vector<std::string> calls;
  // The first listener reads this by reference, because the id exists only once the second has
  // subscribed.
  int second = 0;
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);                           // not called in this raise any more
    event.Subscribe([&] { calls.push_back("added"); });  // waits for the next raise
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  calls.clear();
  // Clear also drops the "added" listener that was waiting for the next raise, so nothing is
  // called.
  event.Clear();
  event.Raise();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(event.empty());
}

}  // namespace
