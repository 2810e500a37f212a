/*
 * Checks how objects and components are found, by type, by name and by path, and which components
 * a message reaches. The numbers stored in the `Quiet` components tell the results apart, so a
 * list of them also shows the walk order. World queries and messages pass over inactive objects,
 * type queries can be asked to include them, and paths resolved from a transform see them
 * regardless. Objects in the template scene stay hidden even from queries that include inactive
 * ones.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeOf.h"
#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Quiet;
using coretest::Trace;
using coretest::Tracer;
using testing_support::TestWorld;

namespace {

// root
//   A (inactive)  -> Quiet(1)
//     A1          -> Quiet(2)
//   B             -> Quiet(3)
//     B1          -> Quiet(4)
struct Tree {
  TestWorld w;
  GameObject *root, *a, *a1, *b, *b1;
  Tree() {
    root = w.Make("root");
    a = w.Make("A", root);
    a1 = w.Make("A1", a);
    b = w.Make("B", root);
    b1 = w.Make("B1", b);
    int n = 1;
    // Numbers the components parent first, then children, which is the order the lookups walk in.
    // An expected {1, 2, 3, 4} therefore means hierarchy order.
    for (GameObject* go : {a, a1, b, b1}) go->AddComponent<Quiet>()->value = n++;
    // A1 keeps its own active flag but is inactive through its parent, so values 1 and 2 both drop
    // out of the default queries.
    a->SetActive(false);
  }
};

TEST(Lookup, ComponentsInChildrenSkipInactiveUnlessAsked) {
  Tree t;
  // The root has no `Quiet` of its own. The walk skips A with its subtree and meets B before B1.
  EXPECT_EQ(t.root->GetComponentInChildren<Quiet>()->value, 3);
  EXPECT_EQ(t.root->GetComponentInChildren<Quiet>(true)->value, 1);
  std::vector<int> values;
  for (Quiet* q : t.root->GetComponentsInChildren<Quiet>(true)) values.push_back(q->value);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
  values.clear();
  for (Quiet* q : t.root->GetComponentsInChildren<Quiet>()) values.push_back(q->value);
  EXPECT_EQ(values, (std::vector<int>{3, 4}));
}

// A final type with an identity of its own is matched by it; one that borrows its base's identity
// must not take a plain base instance for one of its own.
class Sealed final : public Component {
  ENGINE_COMPONENT(Sealed, Component)
 public:
  int value = 0;
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};
ENGINE_DEFINE_COMPONENT(Sealed)
class QuietKind final : public Quiet {};

// `QuietKind` declares no identity and shares the one of `Quiet`, so comparing identities alone
// would accept a plain `Quiet` here. `Sealed` has its own. Looking the other way, a derived
// component must be found through its base.
TEST(Lookup, FinalTypesAreFoundByTheirOwnIdentityOnly) {
  TestWorld w;
  GameObject* plain = w.Make("plain");
  plain->AddComponent<Quiet>();
  EXPECT_EQ(plain->GetComponent<QuietKind>(), nullptr);
  EXPECT_EQ(plain->GetComponent<Sealed>(), nullptr);
  GameObject* kind = w.Make("kind");
  auto* k = kind->AddComponent<QuietKind>();
  EXPECT_EQ(kind->GetComponent<QuietKind>(), k);
  EXPECT_EQ(kind->GetComponent<Quiet>(), k);
  GameObject* both = w.Make("both");
  both->AddComponent<Quiet>()->value = 1;
  auto* first = both->AddComponent<Sealed>();
  both->AddComponent<Sealed>()->value = 2;
  // With several matches, the one added first wins.
  EXPECT_EQ(both->GetComponent<Sealed>(), first);
  EXPECT_EQ(both->GetComponents<Sealed>().size(), 2u);
  EXPECT_EQ(both->GetComponent<Component>()->gameObject().name(), "both");
  // No frame is stepped after this. Lookups must pass over a component as soon as it is marked,
  // although it is freed later, so the second `Sealed` with value 2 is found.
  w->Destroy(first);
  ASSERT_NE(both->GetComponent<Sealed>(), nullptr);
  EXPECT_EQ(both->GetComponent<Sealed>()->value, 2);
}

// The search begins at the object itself: B1 yields its own 4, not B's 3. "deep" has none and
// takes the nearest one above, and the root returns null because there is nothing further up.
TEST(Lookup, ComponentInParentWalksUp) {
  Tree t;
  EXPECT_EQ(t.b1->GetComponentInParent<Quiet>()->value, 4);
  EXPECT_EQ(t.root->GetComponentInParent<Quiet>(), nullptr);
  GameObject* deep = t.w.Make("deep", t.b1);
  EXPECT_EQ(deep->GetComponentInParent<Quiet>()->value, 4);
}

TEST(Lookup, FindObjectsOfTypeReturnsActiveOnesInHierarchyOrder) {
  Tree t;
  std::vector<int> values;
  for (Quiet* q : t.w->FindObjectsOfType<Quiet>()) values.push_back(q->value);
  EXPECT_EQ(values, (std::vector<int>{3, 4}));
  // A disabled component on an active object is left out as well, so just B's remains. Passing
  // true brings back the disabled one and the two on inactive objects, 4 in total.
  t.b1->GetComponent<Quiet>()->SetEnabled(false);
  EXPECT_EQ(t.w->FindObjectsOfType<Quiet>().size(), 1u);
  EXPECT_EQ(t.w->FindObjectsOfType<Quiet>(true).size(), 4u);
}

TEST(Lookup, FindByNameAndPathSeesOnlyActiveObjects) {
  Tree t;
  EXPECT_EQ(t.w->Find("B1"), t.b1);
  EXPECT_EQ(t.w->Find("root/B/B1"), t.b1);
  EXPECT_EQ(t.w->Find("A1"), nullptr);
  EXPECT_EQ(t.w->Find("root/A/A1"), nullptr);
  EXPECT_EQ(t.root->transform().Find("A/A1"), &t.a1->transform());  // transform paths see inactive ones
  EXPECT_EQ(t.root->transform().Find("A/missing"), nullptr);
}

// The template was not deactivated by hand; being in the template scene is what makes it inactive.
TEST(Lookup, TemplatesAreInvisibleToSceneQueries) {
  TestWorld w;
  GameObject* tmpl = w->CreateGameObjectIn(w->templateScene(), "tmpl");
  tmpl->AddComponent<Quiet>();
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_EQ(w->Find("tmpl"), nullptr);
  EXPECT_TRUE(w->FindObjectsOfType<Quiet>(true).empty());
}

TEST(Messages, SendBroadcastAndUpwardsReachTheRightReceivers) {
  Trace().clear();
  TestWorld w;
  GameObject* top = w.Make("top");
  GameObject* mid = w.Make("mid", top);
  GameObject* low = w.Make("low", mid);
  GameObject* off = w.Make("off", mid);
  for (auto [go, label] : {std::pair{top, "top"}, {mid, "mid"}, {low, "low"}, {off, "off"}}) {
    go->AddComponent<Tracer>()->label = label;
    go->AddComponent<Quiet>();  // has no handler: receivers are optional
  }
  off->SetActive(false);
  // Labels are set after AddComponent, so the wake-up calls were recorded without them, and
  // switching `off` off is recorded too. Clearing here leaves the message calls alone in the
  // trace.
  Trace().clear();

  mid->SendMessage("Ping");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"mid:Ping"}));
  Trace().clear();
  // Goes to the object itself first, then down. "off" is inactive and is skipped. The upward
  // variant below also begins with the sender and ends at the top.
  mid->BroadcastMessage("Ping");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"mid:Ping", "low:Ping"}));
  Trace().clear();
  low->SendMessageUpwards("Ping");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"low:Ping", "mid:Ping", "top:Ping"}));
  Trace().clear();
  // The argument travels as a pointer to std::any. Leaving it out gives the handler no value,
  // recorded as "none".
  std::any arg = std::string("hello");
  low->SendMessage("PingWith", &arg);
  low->SendMessage("PingWith");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"low:PingWith:hello", "low:PingWith:none"}));
  Trace().clear();
}

// The component present has no "Ping" handler. Asking for no receiver keeps this silent, while the
// default options log an error naming the message and the object.
TEST(Messages, MissingReceiverIsAnErrorOnlyWhenRequired) {
  TestWorld w;
  testing_support::LogCapture log;
  GameObject* go = w.Make("lonely");
  go->AddComponent<Quiet>();
  go->SendMessage("Ping", nullptr, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(log.errors().empty());
  go->BroadcastMessage("Ping");
  EXPECT_TRUE(log.HasError("BroadcastMessage Ping has no receiver below 'lonely'"));
}

}  // namespace

namespace {

// root
//   A
//     X (deep, first in walk order)
//       C (in A's subtree, so found before B's C)
//   B
//     C
//   X (direct)
TEST(Lookup, FindInDescendantsPrefersDirectChildrenThenWalksSubtreesInOrder) {
  TestWorld w;
  GameObject* root = w.Make("root");
  GameObject* a = w.Make("A", root);
  GameObject* deepX = w.Make("X", a);
  GameObject* b = w.Make("B", root);
  GameObject* c = w.Make("C", b);
  // Created after A and its deep X, so a plain walk would meet the deep one first. Finding this
  // one shows that direct children are tried before any subtree.
  GameObject* directX = w.Make("X", root);
  GameObject* deepC = w.Make("C", deepX);
  Transform& r = root->transform();
  EXPECT_EQ(r.FindInDescendants("X"), &directX->transform());
  // The root has no direct child C. The search finishes A's subtree before entering B, so the C
  // three levels down wins over B's, which is only two levels down.
  EXPECT_EQ(r.FindInDescendants("C"), &deepC->transform());
  EXPECT_EQ(r.FindInDescendants("B/C"), &c->transform());
  EXPECT_EQ(r.FindInDescendants("missing"), nullptr);
  EXPECT_EQ(a->transform().FindInDescendants("X"), &deepX->transform());
}

}  // namespace
