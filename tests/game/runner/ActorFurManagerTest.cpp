/*
 * Exercises how a runner's fur pieces are loaded, posed, shown, hidden and given their material,
 * mostly on layouts the tests write themselves. The layout is written before the runner is made,
 * since the piece lists are filled during creation; the first frame then draws a random amount of
 * start fur, which tests replace through InitRandomFurCount when they need a known state. In both
 * lists the shown pieces form a prefix whose length is backFurIndex or armLegFurIndex, so counter
 * and list are checked together. Growth fills the limbs before the back, and removal by fraction
 * empties the back before the limbs.
 */
#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "tests/game/runner/FurFixture.h"

namespace furtest {
namespace {

using game::ActorFurManager;

// Effect copies of each kind made by one call: anchors are 2 thighs (foot), 2 upper arms (hand), spine
// (back).
struct EffectCount {
  int foot, hand, back;
};
// Effects come per list, not per piece: touching the limbs plays at both thighs and both upper
// arms, touching the back plays once at the spine, however many pieces changed.
constexpr EffectCount kAll{2, 2, 1}, kBack{0, 0, 1}, kLimbs{2, 2, 0}, kNone{0, 0, 0};

struct FractionCase {
  const char* what;
  int startBack, startLimbs;  // pieces shown before the call
  bool add;
  float per;
  int back, limbs;  // pieces shown after it
  EffectCount effects;
};

class FurFraction : public FurFixture, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(FurFraction, ShowsAPrefixAndPlaysTheEffectOfTheListsItTouched) {
  const FractionCase& c = GetParam();
  WriteLayout("man_t", NormalLayout(20, 30));
  ActorFurManager* fur = MakeRunner("man_t");
  w.Step();  // Start: the random start fur
  // Comes after the first frame, because Start would otherwise overwrite the bare state with its
  // random amount.
  fur->InitRandomFurCount(0);
  // Asks for slightly less than startLimbs whole shares. A started share shows a whole piece, so
  // the count still comes out exact, while the missing 1e-4 keeps float rounding from adding one
  // more. For 16 pieces that is 16 x 0.01933 - 0.0001 = 0.3092, which needs the 16th piece but not
  // a 17th.
  fur->AddFur(0.58f * c.startLimbs / 30.0f - 1e-4f, false);
  // Limbs first, so the back only grows once the limbs are full.
  for (int i = 0; i < c.startBack; ++i) fur->AddFur(0.001f, false);
  // Guards the setup: if the start counts are off, the expected results below mean nothing.
  ASSERT_EQ(fur->armLegFurIndex, c.startLimbs);
  ASSERT_EQ(fur->backFurIndex, c.startBack);
  // Drops whatever the setup left behind, so the counts below belong to the one call under test.
  ClearEffects();

  if (c.add) {
    fur->AddFur(c.per, true);
  } else {
    fur->RemoveFur(c.per, false, true);
  }
  EXPECT_EQ(fur->backFurIndex, c.back);
  EXPECT_EQ(fur->armLegFurIndex, c.limbs);
  ExpectPrefixShown(fur->backsFur, fur->backFurIndex);
  ExpectPrefixShown(fur->othersFur, fur->armLegFurIndex);
  const char* foot = c.add ? "AddFoot" : "RemoveFoot";
  const char* hand = c.add ? "AddHand" : "RemoveHand";
  const char* back = c.add ? "AddBack" : "RemoveBack";
  EXPECT_EQ(Effects(foot), c.effects.foot);
  EXPECT_EQ(Effects(hand), c.effects.hand);
  EXPECT_EQ(Effects(back), c.effects.back);
}

// A back piece is worth 0.42 / 20 = 0.021 and a limb piece 0.58 / 30 = 0.01933. Growing 0.05 from
// 29 limbs uses one limb share, and the remaining 0.0307 takes two back pieces. Removing 0.05 with
// two back pieces uses 0.042, and the remaining 0.008 still costs a whole limb piece. Zero is not
// symmetric: removing it takes one piece, growing it adds none. In the last case the limbs are
// already full, so the back effect plays alone.
INSTANTIATE_TEST_SUITE_P(
    TwentyBackThirtyLimbs, FurFraction,
    ::testing::Values(
        // 0.05 - 3 x 0.021 < 0: three back pieces.
        FractionCase{"remove 0.05 from full", 20, 30, false, 0.05f, 17, 30, kBack},
        // 16 x 0.01933 >= 0.3.
        FractionCase{"grow 0.3 from bare", 0, 0, true, 0.3f, 0, 16, kLimbs},
        FractionCase{"grow with every limb shown", 0, 30, true, 0.03f, 2, 30, kBack},
        FractionCase{"grow across limbs into the back", 0, 29, true, 0.05f, 2, 30, kAll},
        FractionCase{"remove with no back piece", 0, 30, false, 0.05f, 0, 27, kLimbs},
        FractionCase{"remove across the back into the limbs", 2, 30, false, 0.05f, 0, 29, kAll},
        FractionCase{"remove nothing still takes one piece", 20, 30, false, 0.0f, 19, 30, kBack},
        FractionCase{"remove from a bare body", 0, 0, false, 0.1f, 0, 0, kNone},
        FractionCase{"grow nothing", 0, 10, true, 0.0f, 0, 10, kNone},
        FractionCase{"grow past full stops at full", 5, 30, true, 2.0f, 20, 30, kBack}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Test names may hold letters, digits and underscores, so spaces and dots are replaced:
      // "grow 0.3 from bare" becomes grow_0_3_from_bare. The cast matters because isalnum is
      // undefined for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(FurFixture, SharesPerPieceAndTheFractionShown) {
  WriteLayout("man_t", NormalLayout(20, 30));
  ActorFurManager* fur = MakeRunner("man_t");
  EXPECT_EQ(fur->backsFurCount, 20);
  EXPECT_EQ(fur->othersFurCount, 30);
  // The back carries 0.42 of the body and the limbs 0.58, split evenly within each list.
  EXPECT_NEAR(fur->backPer, 0.021f, 1e-6f);
  EXPECT_NEAR(fur->otherPer, 0.58f / 30, 1e-6f);
  EXPECT_NEAR(fur->GetFurPer(), 1.0f, 1e-5f) << "everything counts as shown on creation";
  w.Step();
  // Pieces are whole, so the fraction shown can miss the drawn one by up to a share of about 0.02;
  // the 0.03 allows for that.
  EXPECT_GE(fur->GetFurPer(), 0.4f - 0.03f) << "start fraction drawn from the authored range";
  EXPECT_LE(fur->GetFurPer(), 0.6f + 0.03f);
  EXPECT_FALSE(fur->IsFurFull());
  fur->AddFur(1.0f, false);
  EXPECT_TRUE(fur->IsFurFull());
  // Far less than one share, yet it hides a whole piece, which is enough to be no longer full.
  fur->RemoveFur(0.001f, false, false);
  EXPECT_FALSE(fur->IsFurFull());
}

// Removing everything and growing everything must reach the ends whatever the piece counts, though
// the shares are summed in floats.
TEST_F(FurFixture, WholeBodyChangesReachBareAndFullForAnyCounts) {
  // Thirteen float shares of the limbs' part need not add up to exactly that part. Without some
  // tolerance the sum could end a hair short or over and leave one piece in the wrong state.
  const std::vector<std::pair<int, int>> counts = {{20, 30}, {7, 13}, {45, 77}, {1, 1}, {33, 99}, {120, 180}};
  for (auto [back, limbs] : counts) {
    // Every pair of counts gets a layout name of its own, so no runner is built from the layout of
    // an earlier pass.
    std::string name = "m" + std::to_string(back) + "_" + std::to_string(limbs);
    WriteLayout(name, NormalLayout(back, limbs));
    ActorFurManager* fur = MakeRunner(name);
    fur->InitRandomFurCount(0);
    EXPECT_FALSE(fur->IsHaveFur()) << name;
    EXPECT_EQ(Shown(fur->backsFur) + Shown(fur->othersFur), 0) << name;
    fur->InitRandomFurCount(1);
    EXPECT_TRUE(fur->IsFurFull()) << name;
    EXPECT_EQ(fur->armLegFurIndex, limbs) << name;
  }
}

TEST_F(FurFixture, RemovalTakesRandomPiecesAboveElevenThenTheLastElevenInOrder) {
  WriteLayout("man_t", NormalLayout(20, 30));
  ActorFurManager* fur = MakeRunner("man_t");
  fur->InitRandomFurCount(1);
  // A copy of the list order at full fur, compared with the order after the random removals.
  auto original = fur->backsFur;
  // 0.001 is less than a share, so each call hides exactly one piece: 20 - 9 = 11 are left, the
  // point where random picking ends.
  for (int i = 0; i < 9; ++i) fur->RemoveFur(0.001f, false, false);
  ASSERT_EQ(fur->backFurIndex, 11);
  // Nine removals at random: the list was reordered, but the shown prefix is intact.
  EXPECT_NE(original, fur->backsFur);
  ExpectPrefixShown(fur->backsFur, 11);
  // Index i is the last shown piece. It is remembered before the call, so the check can tell that
  // this same piece was hidden and stayed in its place.
  for (int i = 10; i >= 0; --i) {
    engine::Ref<engine::Transform> expected = fur->backsFur[i];
    fur->RemoveFur(0.001f, false, false);
    EXPECT_EQ(fur->backsFur[i], expected) << "no swap below twelve pieces";
    EXPECT_FALSE(expected->gameObject().activeSelf());
  }
}

TEST_F(FurFixture, PiecesArePosedFromTheirRecordsAndScaledByTheFurScaleSetting) {
  // The second setting is the fur scale. It multiplies the height alone: 2 x 2.5 = 5, while x and
  // z keep the values of their record.
  Settings("Default", "2.5");
  std::vector<FurInfo> layout = NormalLayout(1, 1);
  layout[0].posX = 0.25f;
  layout[0].scaleX = 0.5f, layout[0].scaleY = 2, layout[0].scaleZ = 0.75f;
  WriteLayout("man_t", layout);
  ActorFurManager* fur = MakeRunner("man_t");
  engine::Transform& piece = *fur->backsFur[0];
  EXPECT_EQ(piece.parent()->gameObject().name(), "Bip001 Spine");
  EXPECT_FLOAT_EQ(piece.localPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(piece.localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(piece.localScale().y, 5.0f);
  EXPECT_FLOAT_EQ(piece.localScale().z, 0.75f);
  // Turned about its own up axis by a whole angle within 75 degrees.
  float angle = std::acos(std::min(1.0f, std::abs(piece.localRotation().w))) * 2 * 180 / engine::math::kPi;
  // A unit quaternion's w is the cosine of half the angle, hence the doubled arc cosine. The
  // absolute value treats q and -q as the same turn, and the cap at 1 keeps rounding from feeding
  // acos a value it has no answer for.
  EXPECT_LE(angle, 75.01f);
  // With x and z at zero the axis is the piece's own y.
  EXPECT_NEAR(std::abs(piece.localRotation().x) + std::abs(piece.localRotation().z), 0, 1e-5f);
}

TEST_F(FurFixture, AnUnparsableFurScaleCountsAsOne) {
  // Not a number, so the height keeps the layout's own scale of 1 instead of collapsing to zero.
  Settings("Default", "big");
  WriteLayout("man_t", NormalLayout(1, 1));
  ActorFurManager* fur = MakeRunner("man_t");
  EXPECT_FLOAT_EQ(fur->backsFur[0]->localScale().y, 1.0f);
}

TEST_F(FurFixture, TheHundredLevelTablesReadTheNewLayout) {
  EXPECT_EQ(ActorFurManager::LayoutFileName("man_01", "LevelCfg_100"), "new_man_01");
  EXPECT_EQ(ActorFurManager::LayoutFileName("man_01", "Default"), "man_01");
  Settings("LevelCfg_100", "1.0");
  // The new_ layout is the one written here, and its counts of 3 and 4 show which name the runner
  // looked up.
  WriteLayout("new_man_t", NormalLayout(3, 4));
  ActorFurManager* fur = MakeRunner("man_t");
  EXPECT_EQ(fur->backsFurCount, 3);
  EXPECT_EQ(fur->othersFurCount, 4);
}

TEST_F(FurFixture, RemovalByBoxHandsEverySecondHitToTheCallbackAndReturnsTheShare) {
  std::vector<FurInfo> layout = NormalLayout(10, 6);
  WriteLayout("man_t", layout);
  ActorFurManager* fur = MakeRunner("man_t");
  fur->InitRandomFurCount(1);
  // Back records sit 0.01 apart up the spine: a box around records 2, 3 and 4.
  engine::Vec3 spine = fur->backsFur[0]->parent()->position();
  // The second argument is the full size, not half of it: 0.025 high around 0.03 spans 0.0175 to
  // 0.0425, which holds the records at 0.02, 0.03 and 0.04.
  engine::Bounds box(spine + engine::Vec3(0, 0.03f, 0), {1, 0.025f, 1});
  std::vector<engine::Vec3> expected;
  // Walks from the last piece down, the order in which the removal meets its hits. The positions
  // are copied beforehand because the removal reorders the list.
  for (int i = 9; i >= 0; --i) {
    if (box.Contains(fur->backsFur[i]->position())) expected.push_back(fur->backsFur[i]->position());
  }
  ASSERT_EQ(expected.size(), 3u);
  std::vector<engine::Vec3> handed;
  float removed = fur->RemoveFur(box, [&](engine::Transform* copy) {
    handed.push_back(copy->position());
    EXPECT_EQ(copy->parent(), nullptr) << "loose copies hang at the scene root";
  });
  // All three hits are hidden and counted in the returned share, but a loose copy is made for the
  // first and the third alone.
  ASSERT_EQ(handed.size(), 2u) << "first and third hit";
  EXPECT_NEAR(glm::distance(handed[0], expected[0]), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(handed[1], expected[2]), 0, 1e-5f);
  EXPECT_NEAR(removed, 3 * fur->backPer, 1e-6f);
  EXPECT_EQ(fur->backFurIndex, 7);
  EXPECT_EQ(fur->armLegFurIndex, 6);
  // The hits lay in the middle of the list, so the removal had to move them behind the shown
  // prefix; the seven pieces left in front are those outside the box.
  ExpectPrefixShown(fur->backsFur, 7);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(box.Contains(fur->backsFur[i]->position()));
  EXPECT_EQ(fur->RemoveFur(box, nullptr), 0.0f) << "nothing shown is left in the box";
}

TEST_F(FurFixture, SkinGroupsComeFromDescendantNamesAndTheFirstChangeHidesGroupOne) {
  WriteLayout("man_t", NormalLayout(2, 2));
  ActorFurManager* fur = MakeRunner("man_t");
  ASSERT_EQ(fur->skinTfs[0].size(), 2u);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(fur->skinTfs[k].size(), 1u) << "group " << k;
  auto shown = [&](int k) { return fur->skinTfs[k][0]->gameObject().activeSelf(); };
  // Group 1 counts as the current skin from the start, so the first change hides it although
  // SetSkin(1) was not called.
  fur->SetSkin(2);
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  EXPECT_TRUE(shown(0)) << "group 0 was never shown or hidden by the component";
  fur->SetSkin(0);
  EXPECT_FALSE(shown(2));
  EXPECT_TRUE(shown(0));
  // Group 0 has two members here, and the switch must show both, not just the first.
  EXPECT_TRUE(fur->skinTfs[0][1]->gameObject().activeSelf());
}

TEST_F(FurFixture, EffectAnchorsSitOnTheFiveBonesOrNotAtAll) {
  WriteLayout("man_t", NormalLayout(2, 2));
  ActorFurManager* fur = MakeRunner("man_t");
  // Five anchors are needed before the loop may index them.
  ASSERT_EQ(fur->furEffectTfs.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(fur->furEffectTfs[k]->gameObject().name(), "furEffectTf" + std::to_string(k));
    EXPECT_EQ(fur->furEffectTfs[k]->parent()->gameObject().name(), ActorFurManager::kEffectBones[k]);
  }
  // A model without the right upper arm gets no anchors, says so, and effects are skipped.
  w.Make("elsewhere");
  engine::GameObject* npc = w.Make("npc");
  // Kept inactive until the bones are in place and the log is being captured, because the
  // component looks for its bones once it becomes active.
  npc->SetActive(false);
  // Makes the first three of the five bones, so the fourth, the right upper arm, is the first one
  // missing. The anchors are given up as a whole; no partial set is left.
  for (int k = 0; k < 3; ++k) w.Make(ActorFurManager::kEffectBones[k], npc);
  testing_support::LogCapture log;
  auto* bare = npc->AddComponent<ActorFurManager>();
  npc->SetActive(true);
  EXPECT_TRUE(bare->furEffectTfs.empty());
  EXPECT_TRUE(log.HasError("ActorFurManager 'npc': no bone 'Bip001 R UpperArm' for the fur effects"))
      << (log.errors().empty() ? "no error" : log.errors().front());
  // With no anchors the call has to return quietly without making an effect.
  bare->PlayAddEffect(0);
  EXPECT_EQ(Effects("AddFoot"), 0);
}

TEST_F(FurFixture, AuthoredPiecesShareOneMeshAndTheFurMaterial) {
  auto mat = std::make_shared<engine::Material>();
  game::FurLook::Of(w.world()).defaultMaterial = mat;
  engine::GameObject* npc = w.Make("npc");
  engine::GameObject* backs = w.Make("backs", npc);
  engine::GameObject* limbs = w.Make("limbs", npc);
  auto piece = [&](engine::GameObject* parent, engine::PrimitiveType type) {
    engine::GameObject* p = w.Make("fur", parent);
    p->AddComponent<engine::MeshFilter>()->primitive = type;
    p->AddComponent<engine::MeshRenderer>();
  };
  // One cone among boxes: the checks below expect the cone on all ten pieces, so the shared mesh
  // is taken from the first back piece and replaces the others, on the limbs too.
  for (int i = 0; i < 4; ++i) piece(backs, i == 0 ? engine::PrimitiveType::Cone : engine::PrimitiveType::Box);
  for (int i = 0; i < 6; ++i) piece(limbs, engine::PrimitiveType::Box);
  npc->SetActive(true);
  // The fields are filled in the setup callback because the counts are checked right after
  // AddComponent, before a frame has run; setting them afterwards would be too late.
  auto* fur = npc->AddComponent<ActorFurManager>([&](ActorFurManager& f) {
    f.backFur = {&backs->transform()};
    f.armLegFur = {&limbs->transform()};
    // Equal ends leave the random start no choice: Start shows the full fur.
    f.initFurCountRandomMin = f.initFurCountRandomMax = 1;
  });
  EXPECT_EQ(fur->backsFurCount, 4);
  EXPECT_EQ(fur->othersFurCount, 6);
  w.Step();
  ASSERT_EQ(fur->backsFur.size(), 4u);
  ASSERT_EQ(fur->othersFur.size(), 6u);
  auto cone = engine::Primitives::Get(engine::PrimitiveType::Cone);
  for (const auto* list : {&fur->backsFur, &fur->othersFur}) {
    for (const auto& t : *list) {
      EXPECT_EQ(t->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh(), cone);
      EXPECT_EQ(t->gameObject().GetComponent<engine::Renderer>()->sharedMaterial(), mat);
    }
  }
  EXPECT_TRUE(fur->IsFurFull()) << "the authored start range was 1";
}

TEST_F(FurFixture, UpdateMatPutsTheCurrentMaterialOnEveryPiece) {
  WriteLayout("man_t", NormalLayout(3, 3));
  ActorFurManager* fur = MakeRunner("man_t");
  auto second = std::make_shared<engine::Material>();
  // Set after the runner was made, so its pieces still carry their earlier material until
  // UpdateMat asks the source again.
  game::FurLook::Of(w.world()).furMaterialSource = [&] { return second; };
  fur->UpdateMat();
  for (const auto* list : {&fur->backsFur, &fur->othersFur}) {
    for (const auto& t : *list)
      EXPECT_EQ(t->gameObject().GetComponent<engine::Renderer>()->sharedMaterial(), second);
  }
}

}  // namespace
}  // namespace furtest
