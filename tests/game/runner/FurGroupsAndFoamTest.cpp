/*
 * Tests fur made of numbered groups, foam that spreads and washes off over time, and layouts that
 * are faulty or absent. Group bodies keep their pieces in othersFur alone, so armLegFurIndex
 * covers back and limbs together. Foam advances in steps of 0.1 s as the world is stepped, and the
 * tests count active blobs between frames. The layout tests start capturing the log before the
 * runner is made, because the error may be written as soon as the component wakes.
 */
#include "engine/core/Time.h"
#include "game/runner/Foam.h"
#include "tests/game/runner/FurFixture.h"
#include "tests/support/TestWorld.h"

namespace furtest {
namespace {

using game::ActorFurManager;

// GroupLayout(20, 40) numbers the back groups 1 to 20 and the limb groups 21 to 60. Sorted
// downwards, slot i holds group 60 - i: limbs fill slots 0 to 39 and the back 40 to 59. Removal
// works from the end, so bei_1 goes first.
TEST_F(FurFixture, GroupModeOrdersGroupsByTheirNumberLargestFirst) {
  WriteLayout("woman_t", GroupLayout(20, 40));
  ActorFurManager* fur = MakeRunner("woman_t");
  EXPECT_TRUE(fur->isRemoveByGroup);
  ASSERT_EQ(fur->othersFur.size(), 60u);
  EXPECT_TRUE(fur->backsFur.empty());
  EXPECT_EQ(fur->othersFur.front()->gameObject().name(), "qita_60");
  EXPECT_EQ(fur->othersFur.back()->gameObject().name(), "bei_1");
  EXPECT_EQ(fur->othersFur[0]->childCount(), 1) << "each group holds its strand";
  // With backsFur empty the back has no share, which is why a full body reads 0.58 and IsFurFull
  // cannot be judged by a fraction of 1.
  EXPECT_EQ(fur->backPer, 0.0f);
  EXPECT_NEAR(fur->GetFurPer(), 0.58f, 1e-5f) << "a full group-mode body is the limb share";
  EXPECT_TRUE(fur->IsFurFull());

  fur->RemoveFur(0.1f, false, true);  // round(60 x 0.1) = 6 groups
  EXPECT_EQ(fur->armLegFurIndex, 54);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_FALSE(fur->othersFur[60 - n]->gameObject().activeSelf()) << "bei_" << n;
  }
  EXPECT_EQ(Effects("RemoveBack"), 6) << "one back removal effect per group";
  EXPECT_FALSE(fur->IsFurFull());
}

struct GroupGrowCase {
  int from, count;
  int foot, back;  // effect copies at thighs and spine
  int shownAfter;
};

class FurGroupGrowth : public FurFixture, public ::testing::WithParamInterface<GroupGrowCase> {};

TEST_P(FurGroupGrowth, TheBoundaryAtFortyDecidesTheEffect) {
  const GroupGrowCase& c = GetParam();
  WriteLayout("woman_t", GroupLayout(20, 40));
  ActorFurManager* fur = MakeRunner("woman_t");
  fur->InitRandomFurCount(0);
  // In group mode growth takes a number of groups, not a fraction: 38 shows 38 groups. Removal in
  // the test above takes a fraction.
  fur->AddFur(c.from, false);
  ASSERT_EQ(fur->armLegFurIndex, c.from);
  ClearEffects();
  fur->AddFur(c.count, true);
  EXPECT_EQ(fur->armLegFurIndex, c.shownAfter);
  EXPECT_EQ(Effects("AddFoot"), c.foot);
  EXPECT_EQ(Effects("AddBack"), c.back);
  ExpectPrefixShown(fur->othersFur, fur->armLegFurIndex);
}

// Slots below 40 are limbs. Growing 35 by 5 shows slots 35 to 39, limbs alone, yet reaching 40
// already plays the back effect too. Growing 58 by 9 would give 67 and is cut to 60.
INSTANTIATE_TEST_SUITE_P(SixtyGroups, FurGroupGrowth,
                         ::testing::Values(GroupGrowCase{38, 5, 2, 1, 43},  // crosses 40: all anchors
                                           GroupGrowCase{35, 5, 2, 1, 40},  // reaches 40 exactly
                                           GroupGrowCase{40, 3, 0, 1, 43},  // inside the back groups
                                           GroupGrowCase{30, 5, 2, 0, 35},  // limbs only
                                           GroupGrowCase{58, 9, 0, 1, 60},  // stops at the end
                                           GroupGrowCase{10, 0, 0, 0, 10}));

TEST_F(FurFixture, FoamCoversTheBodyInTimeAndWashesOffWithFlyingCopies) {
  WriteLayout("man_t", NormalLayout(80, 120));
  ActorFurManager* fur = MakeRunner("man_t");
  w.Step();
  ASSERT_EQ(fur->foamObjs.size(), 200u);
  auto shownFoam = [&] {
    int n = 0;
    for (const auto& b : fur->foamObjs) n += b->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shownFoam(), 0) << "foam starts hidden";
  fur->PlayAddFoamEffect(1);
  // 200 blobs in 1 s: 20 at once, then 20 more every 0.1 s.
  std::vector<std::pair<double, int>> changes = {{engine::Time::time(), shownFoam()}};
  // Ninety frames leave room beyond the last change, due 0.9 s after the first, so a surplus
  // eleventh step would be noticed.
  for (int frame = 0; frame < 90; ++frame) {
    w.Step();
    if (shownFoam() != changes.back().second) changes.emplace_back(engine::Time::time(), shownFoam());
  }
  ASSERT_EQ(changes.size(), 10u);
  for (std::size_t k = 0; k < changes.size(); ++k) {
    EXPECT_EQ(changes[k].second, 20 * static_cast<int>(k + 1));
    if (k > 0) {
      // A step can only land on a frame, so its spacing may be off by up to one sixtieth of a
      // second.
      EXPECT_NEAR(changes[k].first - changes[k - 1].first, 0.1, 1.0 / 60 + 1e-6) << "step " << k;
    }
  }

  fur->PlayRemoveFoamEffect(0.5f);  // 40 a step
  // The first step runs inside the call: 200 - 40 = 160 before a frame has passed. The other four
  // follow within about 0.4 s, well inside the 0.7 s below.
  EXPECT_EQ(shownFoam(), 160);
  w.RunFor(0.7f);
  EXPECT_EQ(shownFoam(), 0);
  auto flying = w->FindObjectsOfType<game::Foam>();
  EXPECT_EQ(flying.size(), 40u) << "every fifth blob floats away";
  ASSERT_FALSE(flying.empty());
  EXPECT_FLOAT_EQ(flying[0]->forceScale, 1.5f);
  engine::Vec3 start = flying[0]->transform().position();
  w.RunFor(1.0f);
  EXPECT_GT(flying[0]->transform().position().y, start.y) << "the copies rise";
  // The last copies appear about 0.4 s into the wash, so by now they are over 6 s old, while at
  // the rise check above the oldest were about 1.7 s old.
  w.RunFor(5.0f);
  EXPECT_TRUE(w->FindObjectsOfType<game::Foam>().empty()) << "and are gone after 5 s";
}

TEST_F(FurFixture, ResettingTheFurStopsFoamMidwayAndHidesIt) {
  std::vector<FurInfo> layout = NormalLayout(20, 30);
  // Records flagged '2' become cloth foam for skin group 1, which SetSkin(1) selects below.
  for (int i = 0; i < 10; ++i) layout.push_back(Record("Bip001 Spine", u'2'));
  WriteLayout("man_t", layout);
  ActorFurManager* fur = MakeRunner("man_t");
  w.Step();
  ASSERT_EQ(fur->clothFoamObjs[1].size(), 10u);
  fur->SetSkin(1);
  fur->PlayAddFoamEffect(0.5f);
  w.RunFor(0.15f);
  auto shown = [](const std::vector<engine::Ref<engine::GameObject>>& list) {
    int n = 0;
    for (const auto& b : list) n += b->activeSelf() ? 1 : 0;
    return n;
  };
  // Half a second makes five steps, so ten blobs go two at a time; by 0.15 s the steps at 0 and
  // 0.1 s have run.
  EXPECT_EQ(shown(fur->clothFoamObjs[1]), 4) << "2 cloth blobs a step";
  fur->InitRandomFurCount(0.5f);
  // Longer than the 0.35 s the foam had left, so a sequence that was still running would show
  // blobs again.
  w.RunFor(0.5f);
  EXPECT_EQ(shown(fur->foamObjs), 0);
  EXPECT_EQ(shown(fur->clothFoamObjs[1]), 0);
}

// A foam door quicker than one step must not divide by zero: it covers the body at once.
TEST_F(FurFixture, FoamInNoTimeCoversAtOnce) {
  WriteLayout("man_t", NormalLayout(4, 6));
  ActorFurManager* fur = MakeRunner("man_t");
  fur->PlayAddFoamEffect(0);
  int n = 0;
  for (const auto& b : fur->foamObjs) n += b->activeSelf() ? 1 : 0;
  // No frame runs between the call and this count, so all 4 + 6 blobs must appear within the call
  // itself.
  EXPECT_EQ(n, 10);
}

struct BadLayoutCase {
  const char* what;
  std::vector<FurInfo> records;
  const char* error;  // fragment of the one error line
  int back, limbs;    // what is still built
};

class FurBadLayout : public FurFixture, public ::testing::WithParamInterface<BadLayoutCase> {};

TEST_P(FurBadLayout, OneErrorLineNamesModelFileAndRecordAndTheRestIsBuilt) {
  const BadLayoutCase& c = GetParam();
  WriteLayout("man_t", c.records);
  testing_support::LogCapture log;
  ActorFurManager* fur = MakeRunner("man_t");
  // Several frames pass so that an error repeated per frame would break the count of one.
  w.Step(3);
  ASSERT_EQ(log.errors().size(), 1u) << (log.errors().empty() ? "" : log.errors()[0]);
  const std::string line = log.errors()[0];
  EXPECT_NE(line.find("'man_t'"), std::string::npos) << line;
  EXPECT_NE(line.find("tables/man_t.bytes"), std::string::npos) << line;
  EXPECT_NE(line.find(c.error), std::string::npos) << line;
  EXPECT_EQ(fur->backsFurCount, c.back);
  EXPECT_EQ(fur->othersFurCount, c.limbs);
  EXPECT_FALSE(fur->IsFurFull() && c.back + c.limbs == 0);
}

// The position given here is the record number the error must quote; it may be at most the size of
// base.
std::vector<FurInfo> With(std::vector<FurInfo> base, std::size_t at, FurInfo extra) {
  base.insert(base.begin() + static_cast<std::ptrdiff_t>(at), std::move(extra));
  return base;
}

// The first record decides the mode, so a group record at index 2 of a normal layout is rejected.
// GroupLayout(1, 2) puts its groups at 0 to 2, and the stray strand at 3 leaves three groups,
// counted as limbs. With two bad records the line quotes the first, record 0, and gives the total.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FurBadLayout,
    ::testing::Values(
        BadLayoutCase{"missing bone", With(NormalLayout(2, 3), 1, Record("Bip001 Tail", u'b')),
                      "record 1: no node 'Bip001 Tail'", 2, 3},
        BadLayoutCase{"unknown flag", With(NormalLayout(2, 3), 4, Record("Bip001 Spine", u'z')),
                      "record 4: unknown flag", 2, 3},
        BadLayoutCase{"group not first", With(NormalLayout(2, 3), 2, Record("Bip001 Spine/bei_1", u'p')),
                      "record 2: a group record, but the first record is not a group", 2, 3},
        BadLayoutCase{"strand of a missing group", With(GroupLayout(1, 2), 3, Record("qita_99", u'q')),
                      "record 3: no node 'qita_99'", 0, 3},
        BadLayoutCase{"two bad records",
                      With(With(NormalLayout(1, 1), 0, Record("Nope", u'b')), 0, Record("Nope", u'q')),
                      "record 0: no node 'Nope' in the model (2 bad records skipped)", 1, 1}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(FurFixture, AModelWithoutALayoutFileIsBareNotFull) {
  testing_support::LogCapture log;
  ActorFurManager* fur = MakeRunner("ghost");
  w.Step(2);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("'ghost'"), std::string::npos);
  EXPECT_NE(log.errors()[0].find("tables/ghost.bytes"), std::string::npos);
  EXPECT_FALSE(fur->IsHaveFur());
  // Shown and total are both zero here, so comparing them alone would report a full body.
  EXPECT_FALSE(fur->IsFurFull()) << "a runner without fur pieces must not count as fully furred";
  EXPECT_EQ(fur->GetFurPer(), 0.0f);
  // With no pieces these calls have nothing to index or divide by, and must leave the body bare.
  fur->AddFur(0.5f, true);
  fur->RemoveFur(0.5f, false, true);
  fur->PlayAddFoamEffect(1);
  EXPECT_EQ(fur->GetFurPer(), 0.0f);
}

}  // namespace
}  // namespace furtest
