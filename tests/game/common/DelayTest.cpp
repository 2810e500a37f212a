/*
 * Checks ComponentExtensions::Delay, which runs a callback once after a wait in game time and ties
 * it to a host component. The fixture owns a world with one Host, and Schedule records the game
 * time at which each callback runs. Most tests step once first so that the host is running, then
 * schedule and advance the world by less or more than the wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/common/ComponentExtensions.h"
#include "tests/support/TestWorld.h"

using game::ComponentExtensions;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// An empty component, needed just as the owner of the delayed calls.
class Host : public engine::Component {
  ENGINE_COMPONENT(Host, engine::Component)
};

}  // namespace

#include "engine/core/TypeOf.h"
ENGINE_DEFINE_COMPONENT(Host)

namespace {

class Delay : public ::testing::Test {
 protected:
  Delay() { host = w.Make("host")->AddComponent<Host>(); }
  void Schedule(float seconds) {
    ComponentExtensions::Delay(*host, seconds, [this] { calledAt.push_back(w->time().time); });
  }
  TestWorld w;
  Host* host = nullptr;
  std::vector<double> calledAt;
};

TEST_F(Delay, RunsOnceAfterTheWaitInGameTime) {
  w.Step();
  double start = w->time().time;
  Schedule(0.5f);
  // 0.45 s falls short of the 0.5 s wait; the next 0.1 s passes it.
  w.RunFor(0.45f);
  EXPECT_TRUE(calledAt.empty());
  w.RunFor(0.1f);
  ASSERT_EQ(calledAt.size(), 1u);
  EXPECT_GE(calledAt[0] - start, 0.5 - 1e-6);
  // The call can come at most one 1/60 s frame late, because waits are checked once per frame;
  // 1e-6 allows for rounding.
  EXPECT_LT(calledAt[0] - start, 0.5 + 1.0 / 60 + 1e-6);
  w.RunFor(1);
  EXPECT_EQ(calledAt.size(), 1u);
}

TEST_F(Delay, ZeroWaitStillWaitsForALaterFrame) {
  w.Step();
  Schedule(0);
  EXPECT_TRUE(calledAt.empty());
  int frame = w->time().frameCount;
  w.Step();
  ASSERT_EQ(calledAt.size(), 1u);
  EXPECT_EQ(w->time().frameCount, frame + 1);
}

TEST_F(Delay, PausedGameTimeHoldsTheCall) {
  w.Step();
  Schedule(0.2f);
  engine::Time::SetTimeScale(0);
  // The world still runs frames here, but with a scale of 0 game time does not move, so the 0.2 s
  // wait makes no progress.
  w.RunFor(1);
  EXPECT_TRUE(calledAt.empty());
  engine::Time::SetTimeScale(1);
  w.RunFor(0.25f);
  EXPECT_EQ(calledAt.size(), 1u);
}

TEST_F(Delay, DiesWithItsHost) {
  w.Step();
  Schedule(0.1f);
  w->Destroy(&host->gameObject());
  w.RunFor(0.5f);
  EXPECT_TRUE(calledAt.empty());
}

TEST_F(Delay, DeactivatingTheHostCancelsEvenIfItComesBack) {
  w.Step();
  Schedule(0.1f);
  // Deactivation drops the pending call for good; activating the host again does not resume it.
  host->gameObject().SetActive(false);
  w.Step();
  host->gameObject().SetActive(true);
  w.RunFor(0.5f);
  EXPECT_TRUE(calledAt.empty());
}

TEST_F(Delay, InactiveHostIsRefusedWithAnErrorLine) {
  w.Step();
  host->gameObject().SetActive(false);
  LogCapture log;
  Schedule(0);
  // Active again before any frame runs, so an empty result shows that the call was refused when
  // scheduled and not merely held back.
  host->gameObject().SetActive(true);
  w.RunFor(0.2f);
  EXPECT_TRUE(calledAt.empty());
  EXPECT_TRUE(log.HasError("host 'host' is inactive"));
}

TEST_F(Delay, SeveralCallsOfOneHostKeepTheirOwnTimes) {
  w.Step();
  std::vector<int> order;
  // Scheduled out of order on purpose: 1, 2, 3 comes from the waits, not from the order of the
  // calls.
  ComponentExtensions::Delay(*host, 0.3f, [&] { order.push_back(3); });
  ComponentExtensions::Delay(*host, 0.1f, [&] { order.push_back(1); });
  ComponentExtensions::Delay(*host, 0.2f, [&] { order.push_back(2); });
  w.RunFor(0.5f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
