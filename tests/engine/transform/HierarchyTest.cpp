// Child lists, sibling order (under a parent and among a scene's roots) and lookups by path.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Both overloads flatten a list to names in list order, so one comparison checks membership and
// order together and a mismatch prints as readable strings.
std::vector<std::string> Names(const std::vector<Transform*>& ts) {
  std::vector<std::string> out;
  for (Transform* t : ts) out.push_back(t->gameObject().name());
  return out;
}

std::vector<std::string> Names(const std::vector<GameObject*>& gos) {
  std::vector<std::string> out;
  for (GameObject* go : gos) out.push_back(go->name());
  return out;
}

// --- Sibling order ------------------------------------------------------------------------------

enum class Move { Index, First, Last };

// index is read only for Move::Index; the First and Last rows fill it with 0. order lists all four
// siblings, so a row also checks that the unmoved ones keep their relative order.
struct SiblingCase {
  const char* name;
  const char* mover;
  Move move;
  int index;
  std::vector<std::string> order;  // starting from a b c d
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SiblingCase.
void PrintTo(const SiblingCase& c, std::ostream* os) { *os << c.name; }

// An index means the position in the finished list. Moving a to 2 first leaves b c d, then inserts
// at 2 for b c a d; counting before the removal would give b a c d. Out-of-range values clamp to
// the nearest end. The names become test name suffixes, so they must be unique and use only
// letters, digits or underscores.
const SiblingCase kSiblingCases[] = {
    {"IndexZeroMovesToFront", "c", Move::Index, 0, {"c", "a", "b", "d"}},
    {"IndexCountsAfterRemoval", "a", Move::Index, 2, {"b", "c", "a", "d"}},
    {"SameIndexKeepsOrder", "b", Move::Index, 1, {"a", "b", "c", "d"}},
    {"IndexPastEndMovesToBack", "b", Move::Index, 99, {"a", "c", "d", "b"}},
    {"NegativeIndexMovesToFront", "c", Move::Index, -5, {"c", "a", "b", "d"}},
    {"FirstSibling", "d", Move::First, 0, {"d", "a", "b", "c"}},
    {"LastSibling", "a", Move::Last, 0, {"b", "c", "d", "a"}},
};

void ApplyMove(Transform& t, const SiblingCase& k) {
  switch (k.move) {
    case Move::Index:
      t.SetSiblingIndex(k.index);
      break;
    case Move::First:
      t.SetAsFirstSibling();
      break;
    case Move::Last:
      t.SetAsLastSibling();
      break;
  }
}

class SiblingOrder : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingOrder, UnderAParent) {
  const SiblingCase& k = GetParam();
  TestWorld w;
  GameObject* parent = w.Make("parent");
  for (const char* n : {"a", "b", "c", "d"}) w.Make(n, parent);
  // Find's result is dereferenced unchecked, so each row's mover has to be one of the four names
  // created above.
  ApplyMove(*parent->transform().Find(k.mover), k);
  EXPECT_EQ(Names(parent->transform().children()), k.order);
  // The move shifts other siblings too, so every child is asked for its index, not just the one
  // that moved.
  for (int i = 0; i < parent->transform().childCount(); ++i) {
    EXPECT_EQ(parent->transform().GetChild(i)->GetSiblingIndex(), i);
  }
}

TEST_P(SiblingOrder, AmongSceneRoots) {
  const SiblingCase& k = GetParam();
  TestWorld w;
  std::vector<GameObject*> made;
  for (const char* n : {"a", "b", "c", "d"}) made.push_back(w.Make(n));
  ApplyMove(w->Find(k.mover)->transform(), k);
  const auto& roots = w->activeScene().GetRootGameObjects();
  EXPECT_EQ(Names(roots), k.order);
  for (GameObject* go : made) {
    const int i = go->transform().GetSiblingIndex();
    // These are fatal assertions because i subscripts roots below; a bad index must end the test
    // before it reads outside the vector.
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(roots.size()));
    EXPECT_EQ(roots[i], go);
  }
}

INSTANTIATE_TEST_SUITE_P(Transform, SiblingOrder, ::testing::ValuesIn(kSiblingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformHierarchy, NewChildrenAndRootsAreAppended) {
  TestWorld w;
  GameObject* first = w.Make("first");
  GameObject* second = w.Make("second");
  GameObject* x = w.Make("x", first);
  GameObject* y = w.Make("y", first);
  EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(second->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(x->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(y->transform().GetSiblingIndex(), 1);
  // Taking x out of first closes the gap, so y drops from index 1 to 0, while x joins the end of
  // second's empty list.
  x->transform().SetParent(&second->transform());
  EXPECT_EQ(y->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(Names(second->transform().children()), std::vector<std::string>{"x"});
}

// --- GetChild -----------------------------------------------------------------------------------

TEST(TransformHierarchy, GetChildIsNullOutOfRange) {
  TestWorld w;
  GameObject* parent = w.Make("parent");
  for (const char* n : {"a", "b", "c"}) w.Make(n, parent);
  const Transform& t = parent->transform();
  ASSERT_EQ(t.childCount(), 3);
  struct {
    int index;
    const char* name;  // null: no child
  } cases[] = {{0, "a"}, {2, "c"}, {-1, nullptr}, {3, nullptr}, {INT_MAX, nullptr}, {INT_MIN, nullptr}};
  // With three children the valid range is 0 to 2, so 3 is the nearest miss above and -1 the
  // nearest below; the INT limits would expose a check that overflows or narrows the index.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    Transform* child = t.GetChild(c.index);
    if (c.name) {
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(child->gameObject().name(), c.name);
    } else {
      EXPECT_EQ(child, nullptr);
    }
  }
  EXPECT_EQ(w.Make("leaf")->transform().GetChild(0), nullptr);
}

// --- Find by path -------------------------------------------------------------------------------

// root
//   A
//     B
//       C
//   B
//     X
TEST(TransformHierarchy, FindWalksDirectChildrenStepByStep) {
  TestWorld w;
  GameObject* root = w.Make("root");
  GameObject* a = w.Make("A", root);
  GameObject* ab = w.Make("B", a);
  GameObject* abc = w.Make("C", ab);
  GameObject* b = w.Make("B", root);
  GameObject* bx = w.Make("X", b);
  // The null rows each rule out a looser search: "C" exists only deeper down, "A/X" names an X
  // that sits under the other B, and "A/B/C/D" matches three steps before failing on the last.
  struct {
    const char* path;
    GameObject* expected;
  } cases[] = {
      {"A", a},       {"A/B", ab},      {"A/B/C", abc},   {"B", b},          {"B/X", bx},
      {"C", nullptr}, {"A/C", nullptr}, {"A/X", nullptr}, {"Nope", nullptr}, {"A/B/C/D", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Transform* found = root->transform().Find(c.path);
    EXPECT_EQ(found ? &found->gameObject() : nullptr, c.expected);
  }
  // Paths are relative to the transform asked.
  EXPECT_EQ(a->transform().Find("B/C"), &abc->transform());
  // The starting transform is not a candidate for its own path: A has only B as a child, so its
  // own name finds nothing.
  EXPECT_EQ(a->transform().Find("A"), nullptr);
}

}  // namespace
