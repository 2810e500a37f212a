/*
 * Checks the registry that gives a world one service per type: created on first request, lent or
 * owned, and torn down newest first after the world's objects. Small service types log their
 * destructors to a shared list, which shows the order. The later tests keep two worlds alive and
 * check which registry is current between frames, during a frame and during teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Tracer;
using testing_support::TestWorld;

namespace {

// Lives for the whole process, so services from earlier tests leave entries here. A test must
// clear it before it compares the contents.
std::vector<std::string>& Deaths() {
  static std::vector<std::string> deaths;
  return deaths;
}

struct Counter {
  int value = 0;
};

struct Clock {
  ~Clock() { Deaths().push_back("Clock"); }
};

// Asks for the clock while it is being built, so it depends on it and must die first.
struct Scores {
  // The clock is complete before this constructor returns, which makes it the older service of the
  // two.
  explicit Scores(World& w) : world(&w), clock(&w.services().Get<Clock>()) {}
  ~Scores() {
    // Its dependency is still there while it goes.
    Deaths().push_back(world->services().Find<Clock>() ? "Scores (clock alive)" : "Scores (clock gone)");
  }
  World* world;
  // A plain pointer, valid to the end because the clock is destroyed after its user.
  Clock* clock;
};

struct Late {
  ~Late() { Deaths().push_back("Late"); }
};

TEST(ServiceRegistry, GetCreatesOnceAndFindNeverCreates) {
  TestWorld w;
  // Has to come before the first Get, which would hide a Find that creates.
  EXPECT_EQ(w->services().Find<Counter>(), nullptr);
  Counter& c = w->services().Get<Counter>();
  c.value = 7;
  // Compares addresses, since a second instance could hold an equal value.
  EXPECT_EQ(&w->services().Get<Counter>(), &c);
  EXPECT_EQ(w->services().Find<Counter>(), &c);
  EXPECT_EQ(ServiceRegistry::Current(), &w->services());
  // A service built from the world is given its own world.
  EXPECT_EQ(w->services().Get<Scores>().world, &w.world());
}

TEST(ServiceRegistry, DestroyedWithTheWorldNewestFirstAfterItsObjects) {
  Deaths().clear();
  {
    TestWorld w;
    // Created first and so expected to die last: creation runs Late, Clock, Scores, and teardown
    // runs the other way.
    w->services().Get<Late>();
    w->services().Get<Scores>();  // creates the clock first
    Tracer* t = w.Make("t")->AddComponent<Tracer>();
    // An object going down with the world still reaches the world's services.
    t->hooks["OnDestroy"] = [](Tracer& self) {
      Deaths().push_back(self.gameObject().world().services().Find<Late>() ? "object (services alive)"
                                                                           : "object (services gone)");
    };
  }
  EXPECT_EQ(Deaths(),
            (std::vector<std::string>{"object (services alive)", "Scores (clock alive)", "Clock", "Late"}));
}

TEST(ServiceRegistry, ProvideLendsEmplaceOwnsAndWithdrawTakesOnlyItsOwn) {
  TestWorld w;
  // Lives on the test's stack, so the registry may point to it but must not destroy it.
  Counter lent{3};
  w->services().Provide(lent);
  EXPECT_EQ(w->services().Find<Counter>(), &lent);
  Counter other{4};
  w->services().Withdraw(other);  // not the one lent: nothing changes
  EXPECT_EQ(w->services().Find<Counter>(), &lent);
  Counter& owned = w->services().Emplace<Counter>(Counter{9});
  EXPECT_EQ(w->services().Find<Counter>()->value, 9);
  EXPECT_EQ(lent.value, 3);  // replaced, not destroyed
  w->services().Withdraw(owned);
  // Null here also shows that the lent counter does not come back once the one that replaced it is
  // withdrawn.
  EXPECT_EQ(w->services().Find<Counter>(), nullptr);
}

TEST(ServiceRegistry, TwoWorldsNeverShareAServiceAndEachFrameSeesItsOwn) {
  TestWorld a;
  a->services().Get<Counter>().value = 1;
  // Held by pointer so that the newer world can be destroyed halfway through while the older one
  // lives on.
  auto b = std::make_unique<TestWorld>();
  // The newest world is current between frames...
  EXPECT_EQ(ServiceRegistry::Current(), &(*b)->services());
  EXPECT_EQ((*b)->services().Find<Counter>(), nullptr);
  (*b)->services().Get<Counter>().value = 2;
  // ...but a frame of the older one sees the older one's services.
  int seen = 0;
  Tracer* t = a.Make("t")->AddComponent<Tracer>();
  t->hooks["Update"] = [&](Tracer&) { seen = ServiceRegistry::Current()->Get<Counter>().value; };
  a.Step();
  EXPECT_EQ(seen, 1);
  // The frame of the older world has to put the newer one back as current when it ends.
  EXPECT_EQ(ServiceRegistry::Current()->Get<Counter>().value, 2);
  b.reset();
  EXPECT_EQ(ServiceRegistry::Current(), &a->services());
  EXPECT_EQ(a->services().Get<Counter>().value, 1);
}

TEST(ServiceRegistry, AnOlderWorldDestroyedFirstLeavesTheNewerOneCurrent) {
  auto a = std::make_unique<TestWorld>();
  TestWorld b;
  // The world going away is not the current one, so its teardown must leave the current one alone.
  a.reset();
  EXPECT_EQ(World::Current(), &b.world());
  b->services().Get<Counter>().value = 5;
  EXPECT_EQ(ServiceRegistry::Current()->Find<Counter>()->value, 5);
}

TEST(ServiceRegistry, TeardownOfAnOlderWorldLooksUpItsOwnServices) {
  Deaths().clear();
  auto a = std::make_unique<TestWorld>();
  (*a)->services().Get<Counter>().value = 1;
  TestWorld b;
  b->services().Get<Counter>().value = 2;
  Tracer* t = a->Make("t")->AddComponent<Tracer>();
  int seen = 0;
  // The values 1 and 2 tell the worlds apart. During the older world's teardown its own registry
  // must be current, although the newer world was current just before.
  t->hooks["OnDestroy"] = [&](Tracer&) { seen = ServiceRegistry::Current()->Get<Counter>().value; };
  a.reset();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(World::Current(), &b.world());
}

TEST(ServiceRegistry, AServiceCreatedDuringTheTeardownIsDestroyedToo) {
  Deaths().clear();
  {
    TestWorld w;
    Tracer* t = w.Make("t")->AddComponent<Tracer>();
    // The service does not exist until the world's objects are being destroyed, so it is caught
    // only because services are cleared after them.
    t->hooks["OnDestroy"] = [](Tracer& self) { self.gameObject().world().services().Get<Late>(); };
  }
  EXPECT_EQ(Deaths(), std::vector<std::string>{"Late"});
}

}  // namespace
