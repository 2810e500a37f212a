// The scene's state hash: what golden tests compare.
#include <gtest/gtest.h>

#include "tests/engine/core/Tracer.h"
#include "tests/support/SceneState.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Tracer;
using testing_support::TestWorld;

namespace {

// Two objects, one under the other, with a component whose named field is in the hash.
std::uint64_t Build(const std::function<void(TestWorld&, GameObject&, GameObject&, Tracer&)>& edit = {}) {
  // Each call uses a new world and returns a plain number. Equal hashes from two calls therefore
  // also show that nothing tied to one particular world, such as an address, enters the hash.
  TestWorld w;
  GameObject* a = w.Make("a");
  GameObject* b = w.Make("b", a);
  b->transform().SetLocalPosition({1, 2, 3});
  Tracer* t = b->AddComponent<Tracer>();
  // The default `edit` is empty, and calling an empty std::function throws.
  if (edit) edit(w, *a, *b, *t);
  return w.StateHash();
}

TEST(SceneState, SameSceneSameHashAndEveryKindOfChangeShows) {
  std::uint64_t base = Build();
  EXPECT_EQ(Build(), base);
  // Below the rounding step nothing shows, so float noise between machines does not either.
  EXPECT_EQ(Build([](TestWorld&, GameObject&, GameObject& b, Tracer&) {
              // A change of 0.0001 is lost in rounding, while the 0.01 used in the position case
              // below must show.
              b.transform().SetLocalPosition({1.0001f, 2, 3});
            }),
            base);
  struct Case {
    const char* what;
    std::function<void(TestWorld&, GameObject&, GameObject&, Tracer&)> edit;
  };
  const Case cases[] = {
      {"position",
       [](TestWorld&, GameObject&, GameObject& b, Tracer&) {
         b.transform().SetLocalPosition({1.01f, 2, 3});
       }},
      {"rotation",
       [](TestWorld&, GameObject&, GameObject& b, Tracer&) {
         b.transform().SetLocalEulerAngles({0, 5, 0});
       }},
      {"scale",
       [](TestWorld&, GameObject& a, GameObject&, Tracer&) {
         a.transform().SetLocalScale({2, 1, 1});
       }},
      {"active", [](TestWorld&, GameObject& a, GameObject&, Tracer&) { a.SetActive(false); }},
      {"enabled", [](TestWorld&, GameObject&, GameObject&, Tracer& t) { t.SetEnabled(false); }},
      {"named field", [](TestWorld&, GameObject&, GameObject&, Tracer& t) { t.label = "other"; }},
      {"name", [](TestWorld&, GameObject& a, GameObject&, Tracer&) { a.SetName("c"); }},
      {"hierarchy",
       [](TestWorld&, GameObject&, GameObject& b, Tracer&) { b.transform().SetParent(nullptr); }},
      {"another object", [](TestWorld& w, GameObject&, GameObject&, Tracer&) { w.Make("d"); }},
  };
  // Every case edits its own fresh scene, so changes cannot add up or cancel out. The printed name
  // tells which kind of change went unnoticed.
  for (const Case& c : cases) EXPECT_NE(Build(c.edit), base) << c.what;
}

TEST(SceneState, TextListsObjectsInHierarchyOrderWithRoundedValues) {
  TestWorld w;
  GameObject* a = w.Make("a");
  // 0.12345 becomes 0.123, and -0.0001 becomes 0.000 without a minus sign, which would otherwise
  // make equal scenes differ in text.
  w.Make("b", a)->transform().SetLocalPosition({0.12345f, -0.0001f, 0});
  w.Make("c");
  std::string text = w.StateText();
  // The patterns searched for start with a line break, so they match at the beginning of a line
  // and not in the middle of a longer path.
  auto at = [&](const char* s) { return text.find(s); };
  ASSERT_NE(at("\na active"), std::string::npos) << text;
  EXPECT_LT(at("\na active"), at("\na/b active"));
  EXPECT_LT(at("\na/b active"), at("\nc active"));
  EXPECT_NE(at("p=0.123,0.000,0.000"), std::string::npos) << "rounded, and no negative zero";
  // Padded to 16 hex digits, the full width of 64 bits, so hashes have equal length.
  EXPECT_EQ(testing_support::HashText(0x1f), "0x000000000000001f");
}

}  // namespace
