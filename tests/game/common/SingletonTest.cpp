/*
 * Checks two kinds of lazily created singleton, plain objects and components, and how both are
 * bound to the current world. Instance() creates on first use and runs OnSingletonInit once, and
 * Dispose or the end of the world clears the way for a new one. The newest TestWorld is the
 * current one, and when it ends the one before it becomes current again. A component singleton
 * also gives null once its world has quit.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/TypeOf.h"
#include "game/common/MonoSingleton.h"
#include "game/common/Singleton.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// The constructor is private, so the friend declaration is what lets the base class create the
// object.
class Counted : public game::Singleton<Counted> {
 public:
  // A static outlives each world and test, so tests that compare counts or serials set it to 0
  // first.
  static inline int constructed = 0;
  int inits = 0;
  int serial = 0;

 private:
  friend class game::Singleton<Counted>;
  Counted() : serial(++constructed) {}
  void OnSingletonInit() override { ++inits; }
};

class FailsOnce : public game::Singleton<FailsOnce> {
 public:
  static inline int attempts = 0;

 private:
  friend class game::Singleton<FailsOnce>;
  FailsOnce() {
    // Just the first attempt throws, so a second request can show that the failure left nothing
    // behind.
    if (++attempts == 1) throw std::runtime_error("first construction fails");
  }
};

TEST(Singleton, CreatesOnceInitialisesOnceAndDisposeStartsAgain) {
  TestWorld w;
  Counted::constructed = 0;
  EXPECT_FALSE(Counted::HasInstance());

  Counted& first = Counted::Instance();
  Counted& again = Counted::Instance();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(Counted::constructed, 1);
  EXPECT_EQ(first.inits, 1);

  Counted::Dispose();
  EXPECT_FALSE(Counted::HasInstance());
  Counted& fresh = Counted::Instance();
  EXPECT_EQ(Counted::constructed, 2);
  // A serial of 2 proves that a second object was built. Comparing addresses would not, as freed
  // memory can be reused.
  EXPECT_EQ(fresh.serial, 2);
  EXPECT_EQ(fresh.inits, 1);
}

TEST(Singleton, EachWorldHasItsOwnAndItGoesWithTheWorld) {
  Counted::constructed = 0;
  // Held by pointer so that this world can be ended in the middle of the test.
  auto first = std::make_unique<TestWorld>();
  Counted& a = Counted::Instance();
  {
    TestWorld second;  // now the current world
    EXPECT_FALSE(Counted::HasInstance());
    Counted& b = Counted::Instance();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.serial, 2);
  }
  // The second world has ended, so the first is current again and still holds its own object.
  EXPECT_EQ(&Counted::Instance(), &a);
  first.reset();
  EXPECT_FALSE(Counted::HasInstance());
  EXPECT_THROW(Counted::Instance(), std::logic_error) << "no world, no singleton";
  TestWorld third;
  EXPECT_EQ(Counted::Instance().serial, 3) << "a new world starts afresh";
}

TEST(Singleton, FailedConstructionReachesTheCallerAndLeavesNoInstance) {
  TestWorld w;
  // Without the reset, a repeated run in the same process would start past the failing attempt.
  FailsOnce::attempts = 0;
  EXPECT_THROW(FailsOnce::Instance(), std::runtime_error);
  EXPECT_FALSE(FailsOnce::HasInstance());
  FailsOnce::Instance();
  EXPECT_EQ(FailsOnce::attempts, 2);
  EXPECT_TRUE(FailsOnce::HasInstance());
}

// Component singletons.
class Facade : public game::MonoSingleton<Facade> {
  ENGINE_COMPONENT(Facade, engine::Component)
 public:
  int inits = 0;

 protected:
  // A plain count, so a second initialisation shows up as 2.
  void OnSingletonInit() override { ++inits; }
};
ENGINE_DEFINE_COMPONENT(Facade)

// Asks for its own singleton while it wakes, as facades often do.
class EagerFacade : public game::MonoSingleton<EagerFacade> {
  ENGINE_COMPONENT(EagerFacade, engine::Component)
 public:
  int inits = 0;
  EagerFacade* seenInAwake = nullptr;
  // Runs while Instance() is still creating this component, so the nested call must find it
  // instead of creating another.
  void Awake() override { seenInAwake = Instance(); }

 protected:
  void OnSingletonInit() override { ++inits; }
};
ENGINE_DEFINE_COMPONENT(EagerFacade)

class QuittingFacade : public game::MonoSingleton<QuittingFacade> {
  ENGINE_COMPONENT(QuittingFacade, engine::Component)
};
ENGINE_DEFINE_COMPONENT(QuittingFacade)

class NeverMadeFacade : public game::MonoSingleton<NeverMadeFacade> {
  ENGINE_COMPONENT(NeverMadeFacade, engine::Component)
};
ENGINE_DEFINE_COMPONENT(NeverMadeFacade)

int CountNamed(engine::World& world, const std::string& name) {
  int n = 0;
  // Objects being destroyed stay visitable for a while, so they are left out of the count.
  world.VisitObjects([&](engine::GameObject& go) { n += go.name() == name && !go.isDestroying(); });
  return n;
}

TEST(MonoSingleton, CreatesAnObjectNamedAfterTheTypeKeptAcrossSceneLoads) {
  TestWorld w;
  Facade* f = Facade::Instance();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->gameObject().name(), "Facade");
  EXPECT_EQ(f->gameObject().scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(f->inits, 1);
  EXPECT_EQ(Facade::Instance(), f);
  EXPECT_EQ(f->inits, 1);
  EXPECT_EQ(CountNamed(w.world(), "Facade"), 1);
}

TEST(MonoSingleton, TakesAnExistingComponentInsteadOfCreatingOne) {
  TestWorld w;
  // Placed before the first Instance() call, so the lookup has something to find. It is still
  // initialised, but keeps its own name and adds no object called "Facade".
  auto* placed = w.Make("Authored")->AddComponent<Facade>();
  EXPECT_EQ(Facade::Instance(), placed);
  EXPECT_EQ(placed->inits, 1);
  EXPECT_EQ(CountNamed(w.world(), "Facade"), 0);
}

TEST(MonoSingleton, DestroyedOrDisposedInstanceIsReplacedByANewOne) {
  TestWorld w;
  Facade* first = Facade::Instance();
  w->Destroy(&first->gameObject());
  // Lets the destruction finish, so this part covers an instance that is fully gone; the Dispose
  // part below leaves out the step.
  w.Step();
  Facade* second = Facade::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->inits, 1);
  EXPECT_EQ(CountNamed(w.world(), "Facade"), 1);

  Facade::Dispose();
  Facade* third = Facade::Instance();  // same frame: the disposed one is still dying, not reused
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second);
  w.Step();
  // After the step the disposed object is gone and just the third one is left.
  EXPECT_EQ(CountNamed(w.world(), "Facade"), 1);
  EXPECT_EQ(Facade::Instance(), third);
}

TEST(MonoSingleton, AskingFromAwakeGivesTheComponentBeingCreatedAndInitialisesOnce) {
  TestWorld w;
  EagerFacade* f = EagerFacade::Instance();
  ASSERT_NE(f, nullptr);
  // Equal pointers show that the call made in Awake got the component under construction, not null
  // and not a second one.
  EXPECT_EQ(f->seenInAwake, f);
  EXPECT_EQ(f->inits, 1);
  EXPECT_EQ(CountNamed(w.world(), "EagerFacade"), 1);
}

TEST(MonoSingleton, QuitDestroysTheInstanceAndCreatesNothingAfterwards) {
  TestWorld w;
  QuittingFacade* f = QuittingFacade::Instance();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(QuittingFacade::IsApplicationQuit());
  // From here on Instance() returns null, both in the same frame and after the next step, so late
  // callers must handle null.
  w->Quit();
  EXPECT_TRUE(QuittingFacade::IsApplicationQuit());
  EXPECT_EQ(QuittingFacade::Instance(), nullptr);
  w.Step();
  EXPECT_EQ(QuittingFacade::Instance(), nullptr);
  EXPECT_EQ(CountNamed(w.world(), "QuittingFacade"), 0);
}

TEST(MonoSingleton, AQuitWorldLeavesTheNextWorldFreeToCreateOne) {
  {
    TestWorld w;
    ASSERT_NE(QuittingFacade::Instance(), nullptr);
    // The quit state must belong to this world: if it were shared by the process, the next world
    // could not create its singleton.
    w->Quit();
    EXPECT_TRUE(QuittingFacade::IsApplicationQuit());
  }
  TestWorld next;
  EXPECT_FALSE(QuittingFacade::IsApplicationQuit());
  QuittingFacade* f = QuittingFacade::Instance();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(&f->gameObject().world(), &next.world());
}

TEST(MonoSingleton, TwoWorldsEachHaveTheirOwnAndQuittingOneLeavesTheOther) {
  TestWorld a;
  Facade* fa = Facade::Instance();
  // Becomes the current world, so the next Instance() call creates a second Facade there.
  auto b = std::make_unique<TestWorld>();
  Facade* fb = Facade::Instance();
  ASSERT_NE(fb, nullptr);
  EXPECT_NE(fa, fb);
  EXPECT_EQ(&fb->gameObject().world(), &b->world());
  (*b)->Quit();
  // The current world has quit, so the answer is null; it does not fall back to the instance in
  // the first world.
  EXPECT_EQ(Facade::Instance(), nullptr);
  b.reset();
  // Ending the second world makes the first current again, with its instance and its running state
  // unchanged.
  EXPECT_EQ(Facade::Instance(), fa);
  EXPECT_FALSE(Facade::IsApplicationQuit());
  EXPECT_EQ(CountNamed(a.world(), "Facade"), 1);
}

TEST(MonoSingleton, NoInstanceIsMadeWhileTheWorldQuitsEvenIfNoneExistedBefore) {
  TestWorld w;
  // Quits before the type was ever requested, so this covers the creation path and not the loss of
  // an existing instance.
  w->Quit();
  EXPECT_EQ(NeverMadeFacade::Instance(), nullptr);
  w.Step();
  EXPECT_EQ(CountNamed(w.world(), "NeverMadeFacade"), 0);
}

}  // namespace
