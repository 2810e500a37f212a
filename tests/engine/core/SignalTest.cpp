// The engine signal: owned connections end with their owner, and emitting survives every edit a
// callback can make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Quiet;
using testing_support::TestWorld;
using Strings = std::vector<std::string>;

namespace {

struct Bench {
  /// A listener owned by `owner` that logs "<name> <value>" and then runs `then`.
  Connection Listen(const Object* owner, const std::string& name, std::function<void()> then = {}) {
    // Copies `name` and `then`, because the references end when Listen returns. It also keeps
    // `this`, so the bench must stay where it is while listeners are connected.
    auto fn = [this, name, then](int v) {
      log.push_back(name + " " + std::to_string(v));
      // Logs before running `then`, so the entry is there whatever the edit does. The check is
      // needed because calling an empty std::function throws.
      if (then) then();
    };
    // A null owner picks the overload without one, whose connection ends by Disconnect or with the
    // signal.
    return owner ? signal.Connect(owner, fn) : signal.Connect(fn);
  }
  Quiet* Owner(const std::string& name) { return w.Make(name)->AddComponent<Quiet>(); }

  // Members are destroyed in reverse order, so the signal goes before the world whose objects own
  // its connections.
  TestWorld w;
  Signal<int> signal;
  Strings log;
};

// Bench is a separate base so that the table test below can create one itself and pass it to a
// row's setup.
class SignalTest : public ::testing::Test, public Bench {};

TEST_F(SignalTest, ListenersRunInConnectOrderWithTheArguments) {
  Listen(nullptr, "a");
  Listen(Owner("b"), "b");
  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(log, (Strings{"a 1", "b 1", "a 2", "b 2"}));
  EXPECT_EQ(signal.connectionCount(), 2u);
}

TEST_F(SignalTest, OwnerDestroyedOutsideACallbackEndsItsConnections) {
  Quiet* component = Owner("c");
  GameObject* object = w.Make("o");
  Connection byComponent = Listen(component, "component");
  Connection byObject = Listen(object, "object");
  // Owned by a component on a child object, so destroying the parent must end this connection too.
  Connection byChild = Listen(w.Make("child", object)->AddComponent<Quiet>(), "child");
  Listen(nullptr, "free");
  w->Destroy(component);
  w->Destroy(object);
  // Ended as soon as the owner is marked, before it is freed at the end of the frame.
  EXPECT_FALSE(byComponent.connected());
  EXPECT_FALSE(byObject.connected());
  EXPECT_FALSE(byChild.connected());
  // The owners are marked but not yet freed here; the emit after the step covers the time when
  // they are gone.
  signal.Emit(1);
  w.Step();
  signal.Emit(2);
  EXPECT_EQ(log, (Strings{"free 1", "free 2"}));
  EXPECT_EQ(signal.connectionCount(), 1u);
}

TEST_F(SignalTest, ConnectionsOfADeadOwnerReleaseWhatTheyCaptured) {
  auto held = std::make_shared<int>(0);
  Quiet* owner = Owner("o");
  signal.Connect(owner, [held](int) {});
  // One reference is held by the test and one by the connected callback.
  EXPECT_EQ(held.use_count(), 2);
  w->Destroy(owner);
  w.Step();
  // The count is read after an emit, so the signal may put off dropping dead callbacks until then.
  signal.Emit(1);
  EXPECT_EQ(held.use_count(), 1);
}

// One row of the table: `setup` connects the listeners, and the test then runs the same emit,
// step, emit sequence for every row.
struct EditCase {
  const char* name;
  std::function<void(Bench&)> setup;
  Strings log;  // after Emit(1), Step, Emit(2)
};

// Lets gtest print a row by name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.name; }

class SignalEditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(SignalEditTable, EmittingSurvivesEditsFromInsideACallback) {
  Bench f;
  GetParam().setup(f);
  f.signal.Emit(1);
  // Frees owners that were only marked during the first emit, so the second one meets the
  // connections they left behind.
  f.w.Step();
  f.signal.Emit(2);
  EXPECT_EQ(f.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Table, SignalEditTable,
                         ::testing::Values(EditCase{"DestroysItsOwner",
                                                    [](Bench& f) {
                                                      Quiet* o = f.Owner("o");
                                                      // The owner dies inside its own callback. Its second
                                                      // listener must be skipped in the emit already under
                                                      // way, while the unowned one still runs.
                                                      f.Listen(o, "first", [&f, o] { f.w->Destroy(o); });
                                                      f.Listen(o, "same owner");
                                                      f.Listen(nullptr, "other");
                                                    },
                                                    {"first 1", "other 1", "other 2"}},
                                           EditCase{"FreesAnotherOwnerAtOnce",
                                                    [](Bench& f) {
                                                      // The Ref turns false once the object is freed, so
                                                      // the second emit does not try to destroy it again.
                                                      Ref<GameObject> victim = f.w.Make("victim");
                                                      f.Listen(nullptr, "killer", [&f, victim] {
                                                        // Frees the object during the emit, before its own
                                                        // listener has had its turn.
                                                        if (victim) f.w->DestroyImmediate(victim.get());
                                                      });
                                                      f.Listen(victim.get(), "victim");
                                                    },
                                                    {"killer 1", "killer 2"}},
                                           EditCase{"ConnectsAnother",
                                                    [](Bench& f) {
                                                      f.Listen(nullptr, "first", [&f] {
                                                        // The log holds one entry only after "first 1", so a
                                                        // single late listener is added. By the second emit
                                                        // the log has grown to two.
                                                        if (f.log.size() == 1) f.Listen(nullptr, "late");
                                                      });
                                                    },
                                                    // The new connection waits for the next emit.
                                                    {"first 1", "first 2", "late 2"}},
                                           EditCase{"DisconnectsItselfAndALaterOne",
                                                    [](Bench& f) {
                                                      // The callback has to exist before Connect can
                                                      // return its handle. It therefore captures shared
                                                      // slots that are filled in afterwards.
                                                      auto later = std::make_shared<Connection>();
                                                      auto self = std::make_shared<Connection>();
                                                      *self = f.Listen(nullptr, "first", [self, later] {
                                                        self->Disconnect();
                                                        later->Disconnect();
                                                      });
                                                      f.Listen(nullptr, "middle");
                                                      *later = f.Listen(nullptr, "later");
                                                    },
                                                    {"first 1", "middle 1", "middle 2"}},
                                           EditCase{"DisconnectsAll",
                                                    [](Bench& f) {
                                                      // Ends the running listener's own connection as
                                                      // well, so "second" is skipped at once and the
                                                      // second emit logs nothing.
                                                      f.Listen(nullptr, "first",
                                                               [&f] { f.signal.DisconnectAll(); });
                                                      f.Listen(nullptr, "second");
                                                    },
                                                    {"first 1"}}),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           // gtest accepts only letters, digits and underscores in this suffix,
                           // and it must be unique, so row names have no spaces.
                           return std::string(info.param.name);
                         });

TEST(SignalLifetime, ACallbackMayDestroyTheSignal) {
  auto signal = std::make_unique<Signal<>>();
  Strings log;
  // Captures by reference, so the callback can destroy the very signal that is calling it. After
  // that, Emit must not touch the signal's members or go on to the second listener.
  signal->Connect([&] {
    log.push_back("first");
    signal.reset();
  });
  Connection second = signal->Connect([&] { log.push_back("second"); });
  signal->Emit();
  EXPECT_EQ(log, Strings{"first"});
  EXPECT_FALSE(second.connected()) << "a connection ends with its signal";
  second.Disconnect();  // and is still safe to use
}

TEST(SignalLifetime, ScopedConnectionEndsWithItsHandle) {
  Signal<> signal;
  int heard = 0;
  {
    ScopedConnection scoped = signal.Connect([&] { ++heard; });
    signal.Emit();
    // Moving passes the connection on, so `scoped` no longer ends anything when the block closes.
    ScopedConnection moved = std::move(scoped);
    EXPECT_FALSE(scoped.connected());
    EXPECT_TRUE(moved.connected());
    signal.Emit();
  }
  // Both handles are gone by now, so this third emit goes unheard and the count stays at 2.
  signal.Emit();
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(signal.empty());
}

}  // namespace
