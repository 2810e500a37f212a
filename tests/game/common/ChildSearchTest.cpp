/*
 * Checks the child walks and name lookups of Common and TransformExtensions on a small fixed tree.
 * The Children fixture builds the tree through TestWorld before each test and keeps pointers to
 * the nodes that later steps attach to or start from. Seek adds objects with repeated names to
 * that tree and runs one table of names through both lookup functions, which must agree. A match
 * is identified by its parent's name, since the object's own name would not tell duplicates apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Common.h"
#include "game/common/TransformExtensions.h"
#include "tests/support/TestWorld.h"

using game::Common;
using testing_support::TestWorld;

namespace {

// A list without a value makes value() throw and so fails the test, which keeps "none" distinct
// from an empty list here.
std::vector<std::string> Names(const std::optional<std::vector<engine::Transform*>>& list) {
  std::vector<std::string> names;
  for (engine::Transform* t : list.value()) names.push_back(t->gameObject().name());
  return names;
}

class Children : public ::testing::Test {
 protected:
  // root ── A ── A1 ── X
  //       │    └ A2
  //       └ B ── B1
  void SetUp() override {
    root = w.Make("root");
    a = w.Make("A", root);
    a1 = w.Make("A1", a);
    w.Make("A2", a);
    w.Make("X", a1);
    b = w.Make("B", root);
    w.Make("B1", b);
  }
  TestWorld w;
  engine::GameObject* root = nullptr;
  engine::GameObject* a = nullptr;
  engine::GameObject* a1 = nullptr;
  engine::GameObject* b = nullptr;
};

TEST_F(Children, AllChildrenListEachLevelThenEachChildsOwnList) {
  // A plain breadth-first walk would put B1 before X. Here root's own children come first, then
  // A's complete list (A1, A2, X), then B's.
  EXPECT_EQ(Names(Common::GetAllChilds(&root->transform())),
            (std::vector<std::string>{"A", "B", "A1", "A2", "X", "B1"}));
  EXPECT_EQ(Names(Common::GetAllChilds(&a->transform())), (std::vector<std::string>{"A1", "A2", "X"}));
  EXPECT_EQ(Names(Common::getChilds(&root->transform())), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Children, NodeWithoutChildrenGivesNoneNotAnEmptyList) {
  engine::Transform* leaf = Common::seekChildByName(&root->transform(), "X");
  ASSERT_NE(leaf, nullptr);
  EXPECT_FALSE(Common::getChilds(leaf).has_value());
  EXPECT_FALSE(Common::GetAllChilds(leaf).has_value());
  EXPECT_FALSE(Common::GetAllChilds(nullptr).has_value());
}

struct SeekCase {
  const char* name;
  const char* expectedParent;  // null: not found
};

std::ostream& operator<<(std::ostream& os, const SeekCase& c) { return os << c.name; }

// Children already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface rather than a second Test base.
class Seek : public Children, public ::testing::WithParamInterface<SeekCase> {
 protected:
  void SetUp() override {
    // Must run first: a1, root and b are still null until the base has built the tree.
    Children::SetUp();
    // Same names at several depths: "Icon" deep under A (first in walk order) and directly under root
    // (later in child order); "Label" under A1 and under B.
    w.Make("Icon", a1);
    w.Make("Icon", root);
    w.Make("Label", a1);
    w.Make("Label", b);
  }
};

TEST_P(Seek, DirectChildWinsThenEarlierSubtrees) {
  const SeekCase& c = GetParam();
  for (auto* found : {Common::seekChildByName(&root->transform(), c.name),
                      game::TransformExtensions::GetChildByName(&root->transform(), c.name)}) {
    if (!c.expectedParent) {
      EXPECT_EQ(found, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->parent()->gameObject().name(), c.expectedParent) << c.name;
  }
}

// "Icon" gives root's direct child although the one under A1 was made first; "Label" gives A1's
// because A's subtree is searched before B's. Names with slashes are paths from the start node,
// and "A1/X" shows that a path may also begin deeper. "root" finds nothing because the start node
// itself is not a candidate.
INSTANTIATE_TEST_SUITE_P(Table, Seek,
                         ::testing::Values(SeekCase{"Icon", "root"}, SeekCase{"Label", "A1"},
                                           SeekCase{"X", "A1"}, SeekCase{"B1", "B"}, SeekCase{"A/A1/X", "A1"},
                                           SeekCase{"A1/X", "A1"}, SeekCase{"Missing", nullptr},
                                           SeekCase{"root", nullptr}));

TEST_F(Children, SeekWithoutRootFindsNothing) { EXPECT_EQ(Common::seekChildByName(nullptr, "A"), nullptr); }

}  // namespace
