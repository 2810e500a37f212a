// World poses through hierarchies, reparenting, conversions and movement.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/transform/TransformSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace transformtest;
using testing_support::TestWorld;

namespace {

struct Pose {
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

void Apply(Transform& t, const Pose& p) {
  t.SetLocalPosition(p.position);
  t.SetLocalEulerAngles(p.euler);
  t.SetLocalScale(p.scale);
}

// A -> B -> C, each with its own local pose.
struct Chain {
  TestWorld w;
  Transform* a = &w.Make("A")->transform();
  Transform* b = &w.Make("B", &a->gameObject())->transform();
  Transform* c = &w.Make("C", &b->gameObject())->transform();
};

// --- World pose through three levels ------------------------------------------------------------

struct ChainCase {
  const char* name;
  Pose a, b, c;
  Vec3 bPosition, cPosition, cForward, cUp, cScale;
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

const ChainCase kChainCases[] = {
    {"TranslationsAdd", {{1, 0, 0}}, {{0, 2, 0}}, {{0, 0, 3}}, {1, 2, 0}, {1, 2, 3}, kZ, kY, {1, 1, 1}},
    // The root's +90 yaw swings the children's +Z offsets onto +X.
    {"RootYawCarriesChildren",
     {{0, 0, 0}, {0, 90, 0}},
     {{0, 0, 1}},
     {{0, 0, 1}},
     {1, 0, 0},
     {2, 0, 0},
     kX,
     kY,
     {1, 1, 1}},
    // Parent scales stretch the child's offsets axis by axis and multiply into the world scale.
    {"ScalesMultiply",
     {{0, 0, 0}, {0, 0, 0}, {2, 3, 4}},
     {{1, 1, 1}, {0, 0, 0}, {3, 1, 1}},
     {{1, 0, 0}, {0, 0, 0}, {0.5f, 1, 2}},
     {2, 3, 4},
     {8, 3, 4},
     kZ,
     kY,
     {3, 3, 8}},
    // The child's pitch applies first: +Z pitches to -Y (the yaw leaves it), +Y pitches to +Z and yaws to +X.
    {"ChildRotationAppliesFirst",
     {{0, 0, 0}, {0, 90, 0}},
     {{0, 0, 0}, {90, 0, 0}},
     {{0, 0, 1}},
     {0, 0, 0},
     {0, -1, 0},
     {0, -1, 0},
     kX,
     {1, 1, 1}},
    // Yaw 90 then 90 more is a half turn; the scale of 2 doubles the last offset.
    {"AllThreeCombine",
     {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}},
     {{0, 0, 1}, {0, 90, 0}},
     {{1, 0, 0}},
     {12, 0, 0},
     {10, 0, 0},
     -kZ,
     kY,
     {2, 2, 2}},
    // Euler (0, 90, 90): the roll (+Y to -X) comes before the yaw (-X to +Z).
    {"EulerAppliesZThenY", {}, {}, {{0, 0, 0}, {0, 90, 90}}, {0, 0, 0}, {0, 0, 0}, kX, kZ, {1, 1, 1}},
};

class ChainPose : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainPose, WorldValuesComposeParentFirst) {
  const ChainCase& k = GetParam();
  Chain ch;
  Apply(*ch.a, k.a);
  Apply(*ch.b, k.b);
  Apply(*ch.c, k.c);
  EXPECT_TRUE(Near(ch.c->localPosition(), k.c.position));
  EXPECT_TRUE(Near(ch.b->position(), k.bPosition));
  EXPECT_TRUE(Near(ch.c->position(), k.cPosition));
  EXPECT_TRUE(Near(ch.c->forward(), k.cForward));
  EXPECT_TRUE(Near(ch.c->up(), k.cUp));
  EXPECT_TRUE(Near(ch.c->lossyScale(), k.cScale));
  // The matrix agrees with the separate values.
  EXPECT_TRUE(Near(Vec3(ch.c->localToWorldMatrix()[3]), k.cPosition));
}

INSTANTIATE_TEST_SUITE_P(Transform, ChainPose, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformPose, EulerYaw90GivesAxesXMinusZY) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  t.SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(t.forward(), kX));
  EXPECT_TRUE(Near(t.right(), -kZ));
  EXPECT_TRUE(Near(t.up(), kY));
}

TEST(TransformPose, WorldEulerUnderRotatedParentLeavesLocalDifference) {
  TestWorld w;
  GameObject* parent = w.Make("parent");
  parent->transform().SetEulerAngles({0, 90, 0});
  Transform& child = w.Make("child", parent)->transform();
  child.SetEulerAngles({0, 30, 0});
  EXPECT_TRUE(Near(child.eulerAngles(), {0, 30, 0}, 1e-2f));
  EXPECT_TRUE(Near(child.localEulerAngles(), {0, 300, 0}, 1e-2f));  // 30 - 90, wrapped into 0..360
}

// --- Reparenting --------------------------------------------------------------------------------

// A root child at (1, 2, 3) yawed 30 degrees and a parent at (5, 0, 0), yawed 90, scaled 2.
struct Reparent {
  TestWorld w;
  Transform* parent = &w.Make("parent")->transform();
  Transform* child = &w.Make("child")->transform();
  Reparent() {
    parent->SetPosition({5, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetPosition({1, 2, 3});
    child->SetEulerAngles({0, 30, 0});
  }
};

const Vec3 kYaw30Forward{0.5f, 0, 0.8660254f};

TEST(TransformParent, KeepingTheWorldPoseRewritesTheLocalOne) {
  Reparent r;
  r.child->SetParent(r.parent, true);
  EXPECT_EQ(r.child->parent(), r.parent);
  EXPECT_TRUE(Near(r.child->position(), {1, 2, 3}));
  EXPECT_TRUE(Near(r.child->forward(), kYaw30Forward));
  EXPECT_TRUE(Near(r.child->lossyScale(), {1, 1, 1}));
  // (1,2,3) - (5,0,0) = (-4,2,3); undoing the yaw gives (-3,2,-4); undoing the scale halves it.
  EXPECT_TRUE(Near(r.child->localPosition(), {-1.5f, 1, -2}));
  EXPECT_TRUE(Near(r.child->localScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(Near(r.child->localEulerAngles(), {0, 300, 0}, 1e-2f));
}

TEST(TransformParent, WithoutKeepingTheWorldPoseTheLocalOneStays) {
  Reparent r;
  r.child->SetParent(r.parent, false);
  EXPECT_TRUE(Near(r.child->localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(r.child->localScale(), {1, 1, 1}));
  // (5,0,0) + yaw90(2 * (1,2,3)) = (5,0,0) + (6,4,-2); the yaws add to 120.
  EXPECT_TRUE(Near(r.child->position(), {11, 4, -2}));
  EXPECT_TRUE(Near(r.child->forward(), {0.8660254f, 0, -0.5f}));
  EXPECT_TRUE(Near(r.child->lossyScale(), {2, 2, 2}));
}

TEST(TransformParent, UnparentingMakesTheLastRootAndKeepsThePose) {
  Reparent r;
  r.child->SetParent(r.parent, false);
  const Vec3 before = r.child->position();
  r.child->SetParent(nullptr, true);
  EXPECT_EQ(r.child->parent(), nullptr);
  EXPECT_TRUE(Near(r.child->position(), before));
  EXPECT_TRUE(Near(r.child->lossyScale(), {2, 2, 2}));
  const auto& roots = r.w->activeScene().GetRootGameObjects();
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots.back(), &r.child->gameObject());
  EXPECT_EQ(r.child->GetSiblingIndex(), static_cast<int>(roots.size()) - 1);
  EXPECT_EQ(r.parent->childCount(), 0);
}

// --- Conversions --------------------------------------------------------------------------------

TEST(TransformConvert, PointsFollowPositionRotationAndScale) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  t.SetPosition({1, 0, 0});
  t.SetEulerAngles({0, 90, 0});
  t.SetLocalScale({2, 2, 2});
  EXPECT_TRUE(Near(t.TransformPoint(kZ), {3, 0, 0}));
  EXPECT_TRUE(Near(t.InverseTransformPoint({3, 0, 0}), kZ));
  EXPECT_TRUE(Near(t.TransformPoint({0, 0, 0}), {1, 0, 0}));
}

TEST(TransformConvert, PointsRoundTripUnderRotatedScaledParent) {
  TestWorld w;
  GameObject* parent = w.Make("parent");
  Apply(parent->transform(), {{1, 2, 3}, {10, 70, -20}, {2, 0.5f, 3}});
  Transform& child = w.Make("child", parent)->transform();
  Apply(child, {{0.5f, -1, 2}, {30, 0, 45}, {1.5f, 1.5f, 1.5f}});
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-4, 0.25f, 7}, Vec3{100, -50, 3}}) {
    SCOPED_TRACE(testing::Message() << "point (" << p.x << ", " << p.y << ", " << p.z << ")");
    EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint(p)), p, 1e-3f));
    EXPECT_TRUE(Near(child.TransformPoint(child.InverseTransformPoint(p)), p, 1e-3f));
  }
  // The child's own origin is where its world position says.
  EXPECT_TRUE(Near(child.TransformPoint({0, 0, 0}), child.position()));
}

TEST(TransformConvert, DirectionsIgnoreScaleAndPositionVectorsDoNot) {
  TestWorld w;
  GameObject* parent = w.Make("parent");
  Apply(parent->transform(), {{4, 5, 6}, {0, 90, 0}, {2, 3, 4}});
  Transform& child = w.Make("child", parent)->transform();
  EXPECT_TRUE(Near(child.TransformDirection(kZ), kX));
  EXPECT_TRUE(Near(child.InverseTransformDirection(kX), kZ));
  // A vector along +Z is stretched by the parent's z scale of 4 before the yaw.
  EXPECT_TRUE(Near(child.TransformVector(kZ), {4, 0, 0}));
  EXPECT_TRUE(Near(child.InverseTransformVector({4, 0, 0}), kZ));
}

// --- Movement -----------------------------------------------------------------------------------

struct LookCase {
  const char* name;
  Vec3 eye, target;
  float parentYaw;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class TransformLookAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(TransformLookAt, ForwardPointsAtTheTargetAndStaysUpright) {
  const LookCase& k = GetParam();
  TestWorld w;
  GameObject* parent = w.Make("parent");
  parent->transform().SetEulerAngles({0, k.parentYaw, 0});
  parent->transform().SetLocalScale({2, 1, 3});
  Transform& eye = w.Make("eye", parent)->transform();
  eye.SetPosition(k.eye);
  Transform& target = w.Make("target")->transform();
  target.SetPosition(k.target);

  eye.LookAt(target);
  EXPECT_TRUE(Near(eye.forward(), glm::normalize(k.target - k.eye)));
  EXPECT_NEAR(glm::dot(eye.right(), kY), 0.0f, kTol);  // no roll
  EXPECT_GT(eye.up().y, 0.0f);
  EXPECT_TRUE(Near(eye.position(), k.eye));
}

INSTANTIATE_TEST_SUITE_P(Transform, TransformLookAt,
                         ::testing::Values(LookCase{"AheadRightAbove", {0, 0, 0}, {3, 4, 5}, 0},
                                           LookCase{"Behind", {1, 1, 1}, {1, 1, -9}, 0},
                                           LookCase{"BelowLeft", {2, 3, 0}, {-5, -1, 2}, 0},
                                           LookCase{"UnderYawedParent", {1, 0, 2}, {4, 2, -3}, 135}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RotateCase {
  const char* name;
  bool axisOverload;
  Space space;
  Vec3 forward, up;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

// Under a parent yawed 90 (child forward +X, right -Z), pitching by 90: about its own right axis the
// forward dips to -Y and up tips onto +X; about world +X the forward lies on the axis and up turns to +Z.
const RotateCase kRotateCases[] = {
    {"EulerSelf", false, Space::Self, -kY, kX},
    {"EulerWorld", false, Space::World, kX, kZ},
    {"AxisSelf", true, Space::Self, -kY, kX},
    {"AxisWorld", true, Space::World, kX, kZ},
};

class TransformRotate : public ::testing::TestWithParam<RotateCase> {};

TEST_P(TransformRotate, SelfAndWorldAxesDifferUnderRotatedParent) {
  const RotateCase& k = GetParam();
  TestWorld w;
  GameObject* parent = w.Make("parent");
  parent->transform().SetEulerAngles({0, 90, 0});
  Transform& child = w.Make("child", parent)->transform();
  if (k.axisOverload) {
    child.Rotate(kX, 90, k.space);
  } else {
    child.Rotate(Vec3{90, 0, 0}, k.space);
  }
  EXPECT_TRUE(Near(child.forward(), k.forward));
  EXPECT_TRUE(Near(child.up(), k.up));
}

INSTANTIATE_TEST_SUITE_P(Transform, TransformRotate, ::testing::ValuesIn(kRotateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Yaw by +90 in the convention: (x, y, z) -> (z, y, -x).
Vec3 Yaw90(const Vec3& v) { return {v.z, v.y, -v.x}; }

TEST(TransformMove, RotateAroundAPointKeepsTheDistance) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  t.SetPosition({3, 0, 0});
  t.RotateAround({1, 0, 0}, kY, 90);
  EXPECT_TRUE(Near(t.position(), {1, 0, -2}));
  EXPECT_TRUE(Near(t.forward(), kX));  // turned with the orbit
}

TEST(TransformMove, RotateAroundUnderRotatedScaledParentWorksInWorldSpace) {
  TestWorld w;
  GameObject* parent = w.Make("parent");
  Apply(parent->transform(), {{2, 0, 1}, {0, 45, 0}, {2, 2, 2}});
  Transform& t = w.Make("t", parent)->transform();
  t.SetLocalPosition({1, 1, 0});
  const Vec3 point{-1, 0.5f, 3};
  const Vec3 offset = t.position() - point;
  const Vec3 forward = t.forward();
  t.RotateAround(point, kY, 90);
  EXPECT_NEAR(glm::length(t.position() - point), glm::length(offset), 1e-4f);
  EXPECT_TRUE(Near(t.position() - point, Yaw90(offset)));
  EXPECT_TRUE(Near(t.forward(), Yaw90(forward)));
}

TEST(TransformMove, TranslateSelfFollowsTheFacingAndWorldDoesNot) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  t.SetEulerAngles({0, 90, 0});
  t.Translate(kZ, Space::Self);
  EXPECT_TRUE(Near(t.position(), kX));
  t.Translate(kZ, Space::World);
  EXPECT_TRUE(Near(t.position(), {1, 0, 1}));
}

// --- Cached world values ------------------------------------------------------------------------

TEST(TransformCache, ChildrenFollowEveryChangeAboveThem) {
  Chain ch;
  ch.b->SetLocalPosition({0, 0, 1});
  ch.c->SetLocalPosition({0, 0, 1});
  ASSERT_TRUE(Near(ch.c->position(), {0, 0, 2}));  // fills the caches

  ch.b->SetPosition({5, 0, 0});
  EXPECT_TRUE(Near(ch.c->position(), {5, 0, 1}));

  ch.a->SetLocalEulerAngles({0, 90, 0});  // b keeps its local (5,0,0) -> world (0,0,-5)
  EXPECT_TRUE(Near(ch.b->position(), {0, 0, -5}));
  EXPECT_TRUE(Near(ch.c->position(), {1, 0, -5}));
  EXPECT_TRUE(Near(ch.c->forward(), kX));

  // The middle one is read (and cleaned) alone before the root changes again.
  ch.b->SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(Near(ch.b->position(), {0, 0, 0}));
  ch.a->SetLocalScale({3, 3, 3});
  EXPECT_TRUE(Near(ch.c->position(), {3, 0, 0}));
  EXPECT_TRUE(Near(ch.c->lossyScale(), {3, 3, 3}));
}

TEST(TransformCache, ReparentingMovesTheWholeSubtree) {
  Chain ch;
  ch.c->SetLocalPosition({0, 1, 0});
  ASSERT_TRUE(Near(ch.c->position(), {0, 1, 0}));
  Transform& other = ch.w.Make("other")->transform();
  other.SetPosition({0, 0, 10});
  ch.b->SetParent(&other, false);
  EXPECT_TRUE(Near(ch.c->position(), {0, 1, 10}));
  other.SetPosition({0, 0, 20});
  EXPECT_TRUE(Near(ch.c->position(), {0, 1, 20}));
}

}  // namespace

// --- Cached world values ------------------------------------------------------------------------

// The world matrix, its inverse and the world rotation and scale are brought up to date separately,
// each only when read: whatever is read first after an edit anywhere in the chain, all agree with a
// pose built from scratch.
TEST(CachedPose, MatrixAndRotationStayInStepWhateverIsReadFirst) {
  struct Edit {
    const char* name;
    void (*apply)(Chain&, int step);
  };
  const Edit edits[] = {
      {"root moves",
       [](Chain& ch, int s) {
         ch.a->SetLocalPosition({float(s), 0, 2});
       }},
      {"root turns",
       [](Chain& ch, int s) {
         ch.a->SetLocalEulerAngles({0, 30.0f * s, 0});
       }},
      {"middle scales",
       [](Chain& ch, int s) {
         ch.b->SetLocalScale({1, 1.0f + s, 2});
       }},
      {"leaf turns",
       [](Chain& ch, int s) {
         ch.c->SetLocalEulerAngles({10.0f * s, 0, 5});
       }},
      {"leaf reparented to root", [](Chain& ch, int s) { ch.c->SetParent(s % 2 ? ch.a : ch.b, s % 3 == 0); }},
  };
  Chain ch;
  ch.b->SetLocalPosition({0, 1, 0});
  ch.c->SetLocalPosition({0, 0, 1});
  for (int step = 1; step <= 12; ++step) {
    for (const Edit& e : edits) {
      e.apply(ch, step);
      bool rotationFirst = (step + (&e - edits)) % 2 == 0;
      bool inverseFirst = (step + (&e - edits)) % 3 == 0;
      Mat4 inverse(0.0f);
      if (inverseFirst) inverse = ch.c->worldToLocalMatrix();
      Quat rot;
      if (rotationFirst) rot = ch.c->rotation();
      Mat4 m = ch.c->localToWorldMatrix();
      if (!rotationFirst) rot = ch.c->rotation();
      if (!inverseFirst) inverse = ch.c->worldToLocalMatrix();
      Mat4 fresh(1.0f);
      Quat freshRot(1, 0, 0, 0);
      std::vector<Transform*> path;
      for (Transform* t = ch.c; t; t = t->parent()) path.insert(path.begin(), t);
      for (Transform* t : path) {
        fresh = fresh * math::TRS(t->localPosition(), t->localRotation(), t->localScale());
        freshRot = freshRot * t->localRotation();
      }
      for (int col = 0; col < 4; ++col) {
        EXPECT_TRUE(Near(Vec3(m[col]), Vec3(fresh[col]))) << e.name << " step " << step << " column " << col;
        // The kept inverse follows every edit above the node too.
        EXPECT_TRUE(Near(Vec3(inverse[col]), Vec3(glm::inverse(fresh)[col]), 1e-3f))
            << e.name << " step " << step << " inverse column " << col;
      }
      EXPECT_TRUE(Near(rot * kZ, math::Normalize(freshRot) * kZ)) << e.name << " step " << step;
    }
  }
}
