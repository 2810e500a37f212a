/*
 * Tests how the profile keeps level, gold, skins and props in the settings store, and how it picks
 * the next level number. The tests plant values in `store` or `settings`, act through
 * UserModel::Instance(), then check the getters and the raw keys. Reopen drops the profile in
 * memory, so what is read after it comes from the store. The random-level tests also share the
 * engine::Random seed and set it before the draws they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/profile/UserModel.h"
#include "tests/game/profile/ProfileFixture.h"

using boottest::ProfileFixture;
using game::UserModel;

namespace {

// The order matters: KeysArePrefixedAndReadBackInANewRun compares this list with the model's key
// members one by one.
const std::vector<std::string> kProfileKeys = {"d_67levelId",      "d_67gold",          "d_67randomLevelId",
                                               "d_67PropId",       "d_67unlockPropIds", "d_67SkinId",
                                               "d_67unlockSkinIds"};

using Profile = ProfileFixture;

// Both unlock lists hold id 0 even with an empty store, and reading these defaults must not create
// a key.
TEST_F(Profile, FirstRunHasDefaultsAndWritesNothing) {
  UserModel& m = UserModel::Instance();
  EXPECT_EQ(m.LevelId(), 0);
  EXPECT_EQ(m.Gold(), 0);
  EXPECT_EQ(m.RandomLevelId(), 0);
  EXPECT_EQ(m.SelectSkinId(), 0);
  EXPECT_EQ(m.SelectPropId(), 0);
  EXPECT_EQ(m.GetUnlockSkins(), std::vector<int>{0});
  EXPECT_EQ(m.GetUnlockProps(), std::vector<int>{0});
  EXPECT_TRUE(m.IsUnlockSkin(0));
  EXPECT_FALSE(m.IsUnlockSkin(1));
  for (const auto& key : kProfileKeys) EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(Profile, KeysArePrefixedAndReadBackInANewRun) {
  UserModel& m = UserModel::Instance();
  EXPECT_EQ((std::vector<std::string>{m.levelIdKey, m.goldKey, m.randomLevelIdKey, m.selectPropIdKey,
                                      m.unlockPropIdsKey, m.selectSkinIdKey, m.unlockSkinIdsKey}),
            kProfileKeys);
  m.SetGold(1234);
  m.SetLevelId(7);
  m.SetSelectSkinId(3);
  m.SetSelectPropId(2);
  m.UnlockSkin(3);
  m.UnlockProp(2);
  m.SetRandomLevelId(17);
  // Every setter is already in the store: no save step.
  EXPECT_EQ(store.GetInt("d_67gold"), 1234);
  EXPECT_EQ(store.GetInt("d_67levelId"), 7);
  EXPECT_EQ(store.GetInt("d_67SkinId"), 3);
  EXPECT_EQ(store.GetInt("d_67PropId"), 2);
  EXPECT_EQ(store.GetString("d_67unlockSkinIds"), "0,3");
  EXPECT_EQ(store.GetString("d_67unlockPropIds"), "0,2");
  EXPECT_EQ(store.GetInt("d_67randomLevelId"), 17);
  // Keys are case-sensitive.
  EXPECT_FALSE(store.HasKey("d_67Gold"));

  // Reopen disposes the profile that `m` refers to, so from here on only `again` may be used.
  UserModel& again = Reopen();
  EXPECT_EQ(again.Gold(), 1234);
  EXPECT_EQ(again.LevelId(), 7);
  EXPECT_EQ(again.SelectSkinId(), 3);
  EXPECT_EQ(again.SelectPropId(), 2);
  EXPECT_EQ(again.GetUnlockSkins(), (std::vector<int>{0, 3}));
  EXPECT_EQ(again.GetUnlockProps(), (std::vector<int>{0, 2}));
  EXPECT_EQ(again.RandomLevelId(), 17);
}

// A forced start level counts from 1 while level ids count from 0, so the expected id is loadLevel
// - 1: 5 gives 4, and 0 gives -1 with no clamping. With -1 nothing is forced, and the stored id or
// 0 is used.
struct LoadLevelCase {
  int loadLevel;
  bool stored;  // whether a level id 7 is in the store
  int expectedLevelId;
};

std::ostream& operator<<(std::ostream& os, const LoadLevelCase& c) {
  return os << "loadLevel " << c.loadLevel << (c.stored ? " stored 7" : " nothing stored");
}

class ProfileLoadLevel : public ProfileFixture, public ::testing::WithParamInterface<LoadLevelCase> {};

TEST_P(ProfileLoadLevel, ForcedStartLevelReplacesTheStoredOneWithoutTouchingIt) {
  const LoadLevelCase& c = GetParam();
  if (c.stored) store.SetInt("d_67levelId", 7);
  settings.loadLevel = c.loadLevel;
  EXPECT_EQ(UserModel::Instance().LevelId(), c.expectedLevelId);
  EXPECT_EQ(store.HasKey("d_67levelId"), c.stored);
  if (c.stored) {
    EXPECT_EQ(store.GetInt("d_67levelId"), 7);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileLoadLevel,
                         ::testing::Values(LoadLevelCase{-1, false, 0}, LoadLevelCase{-1, true, 7},
                                           LoadLevelCase{5, true, 4}, LoadLevelCase{5, false, 4},
                                           LoadLevelCase{1, true, 0}, LoadLevelCase{0, true, -1}));

// SetLevelId writes its argument as it is, so 5 is stored as 5; taking one off applies to
// loadLevel alone.
TEST_F(Profile, ForcedStartLevelIsReplacedInTheStoreOnlyWhenSet) {
  store.SetInt("d_67levelId", 7);
  settings.loadLevel = 5;
  UserModel::Instance().SetLevelId(5);
  EXPECT_EQ(store.GetInt("d_67levelId"), 5);
}

struct UnlockCase {
  const char* name;
  const char* storedSkins;  // null: nothing stored
  std::vector<int> unlocks;
  const char* expectedText;
  std::vector<int> expectedList;
};

std::ostream& operator<<(std::ostream& os, const UnlockCase& c) { return os << c.name; }

class ProfileUnlock : public ProfileFixture, public ::testing::WithParamInterface<UnlockCase> {};

// Each unlock appends without sorting or dropping duplicates, so 3, 1, 3 on the default list gives
// 0,3,1,3. The check through Reopen shows that the text also parses back to the same list.
TEST_P(ProfileUnlock, ListTextIsWrittenExactlyAsHeld) {
  const UnlockCase& c = GetParam();
  if (c.storedSkins) store.SetString("d_67unlockSkinIds", c.storedSkins);
  testing_support::LogCapture log;  // the empty stored list is reported
  UserModel& m = UserModel::Instance();
  for (int id : c.unlocks) m.UnlockSkin(id);
  EXPECT_EQ(store.GetString("d_67unlockSkinIds"), c.expectedText);
  EXPECT_EQ(m.GetUnlockSkins(), c.expectedList);
  EXPECT_EQ(Reopen().GetUnlockSkins(), c.expectedList);
  // The prop list is a separate key and stays untouched.
  EXPECT_FALSE(store.HasKey("d_67unlockPropIds"));
}

// The default 0 is there only when the key is missing. A stored list replaces it, so "5,2" plus 7
// has no 0 in it.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileUnlock,
    ::testing::Values(
        UnlockCase{"ThreeThenOne", nullptr, {3, 1}, "0,3,1", {0, 3, 1}},
        UnlockCase{"DuplicateKept", nullptr, {3, 1, 3}, "0,3,1,3", {0, 3, 1, 3}},
        UnlockCase{"AfterStoredList", "5,2", {7}, "5,2,7", {5, 2, 7}},
        UnlockCase{"ZeroAgain", nullptr, {0}, "0,0", {0, 0}},
        UnlockCase{"NegativeAndLarge", nullptr, {-4, 2147483647}, "0,-4,2147483647", {0, -4, 2147483647}},
        UnlockCase{"EmptyStoredList", "", {4}, "4", {4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profile, UnlockedPropsAreTheirOwnList) {
  UserModel& m = UserModel::Instance();
  m.UnlockProp(6);
  EXPECT_TRUE(m.IsUnlockProp(6));
  EXPECT_FALSE(m.IsUnlockSkin(6));
  EXPECT_EQ(store.GetString("d_67unlockPropIds"), "0,6");
  EXPECT_FALSE(store.HasKey("d_67unlockSkinIds"));
}

struct DamagedCase {
  const char* stored;
  std::vector<int> expected;
  std::vector<std::string> skipped;
};

std::ostream& operator<<(std::ostream& os, const DamagedCase& c) { return os << "'" << c.stored << "'"; }

class ProfileDamagedList : public ProfileFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(ProfileDamagedList, UnreadablePiecesAreSkippedAndNamedInTheLog) {
  const DamagedCase& c = GetParam();
  store.SetString("d_67unlockPropIds", c.stored);
  testing_support::LogCapture log;
  UserModel& m = UserModel::Instance();
  EXPECT_EQ(m.GetUnlockProps(), c.expected);
  EXPECT_EQ(log.errors().size(), c.skipped.size());
  for (const auto& piece : c.skipped) {
    EXPECT_TRUE(log.HasError("'" + piece + "' in saved list 'd_67unlockPropIds'")) << piece;
  }
  // Reading does not rewrite the damaged text; the next unlock writes the mended list.
  EXPECT_EQ(store.GetString("d_67unlockPropIds"), c.stored);
  m.UnlockProp(9);
  std::vector<int> mended = c.expected;
  mended.push_back(9);
  EXPECT_EQ(Reopen().GetUnlockProps(), mended);
}

// Spaces round a number are accepted, as in " 4 , 5", but a piece has to be an integer as a whole:
// 2a is skipped, not read as 2, and 1.5 is not cut to 1. 99999999999 does not fit an int and is
// skipped rather than clamped.
INSTANTIATE_TEST_SUITE_P(Table, ProfileDamagedList,
                         ::testing::Values(DamagedCase{"0,x,3", {0, 3}, {"x"}},
                                           DamagedCase{"0,,2", {0, 2}, {""}},
                                           DamagedCase{"0,3,", {0, 3}, {""}}, DamagedCase{"", {}, {""}},
                                           DamagedCase{" 4 , 5", {4, 5}, {}},
                                           DamagedCase{"1,99999999999,2", {1, 2}, {"99999999999"}},
                                           DamagedCase{"1.5,7,2a", {7}, {"1.5", "2a"}}));

// Up to id 29 the number is simply the id plus one, so 29 gives 30, the top of the range.
TEST_F(Profile, NextLevelNumberWithinTheRange) {
  UserModel& m = UserModel::Instance();
  for (int id : {0, 5, 28, 29}) {
    m.SetLevelId(id);
    EXPECT_EQ(m.RandomLevelId(), id + 1) << id;
    EXPECT_EQ(store.GetInt("d_67randomLevelId"), id + 1) << id;
    EXPECT_EQ(store.GetInt("d_67levelId"), id) << id;
  }
}

// The first seed from 1 up whose first draw from 1..count is `r`.
std::uint32_t SeedDrawing(int r, int count) {
  // `r` has to lie in 1..count, or no seed matches and the search does not end. The upper bound of
  // Range is exclusive, hence count + 1. The generator is left one draw past the seed, so the
  // caller has to set the returned seed again.
  for (std::uint32_t seed = 1;; ++seed) {
    engine::Random::SetSeed(seed);
    if (engine::Random::Range(1, count + 1) == r) return seed;
  }
}

// When the draw equals the previous number, the expected value lies two places on, counted round 1
// to 30: 7 becomes 9, 29 becomes 1 and 30 becomes 2. A draw that differs is kept, as with 30 after
// 29.
struct ReplaceCase {
  int drawn;
  int previous;
  int expected;
};

std::ostream& operator<<(std::ostream& os, const ReplaceCase& c) {
  return os << "drawn " << c.drawn << " previous " << c.previous;
}

class ProfileRandomLevel : public ProfileFixture, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ProfileRandomLevel, DrawEqualToThePreviousNumberIsReplaced) {
  const ReplaceCase& c = GetParam();
  UserModel& m = UserModel::Instance();
  m.SetRandomLevelId(c.previous);
  // The search runs first, as the argument, and uses up draws; setting the seed afterwards makes
  // the draw in SetLevelId the first one, which is `drawn`.
  engine::Random::SetSeed(SeedDrawing(c.drawn, 30));
  m.SetLevelId(30);
  EXPECT_EQ(m.RandomLevelId(), c.expected);
  EXPECT_EQ(store.GetInt("d_67randomLevelId"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileRandomLevel,
                         ::testing::Values(ReplaceCase{30, 30, 2}, ReplaceCase{29, 29, 1},
                                           ReplaceCase{7, 7, 9}, ReplaceCase{1, 1, 3},
                                           ReplaceCase{30, 29, 30}, ReplaceCase{7, 8, 7}));

TEST_F(Profile, PastTheLastLevelEveryNumberIsInRangeAndDiffersFromThePrevious) {
  UserModel& m = UserModel::Instance();
  engine::Random::SetSeed(1234);
  m.SetLevelId(29);
  // Indexed by level number, so there are 31 slots and slot 0 stays unused.
  std::vector<int> seen(31, 0);
  for (int i = 0; i < 600; ++i) {
    int previous = m.RandomLevelId();
    m.SetLevelId(30 + i % 5);
    int now = m.RandomLevelId();
    ASSERT_GE(now, 1);
    ASSERT_LE(now, 30);
    ASSERT_NE(now, previous) << "draw " << i;
    ++seen[now];
  }
  for (int n = 1; n <= 30; ++n) EXPECT_GT(seen[n], 0) << n;
}

// With a level count of 0 there is nothing to draw from, so id 4 gives 5, and the bad count is
// logged.
TEST_F(Profile, LevelCountWithoutARangeKeepsThePlainNextNumber) {
  settings.levelCount = 0;
  testing_support::LogCapture log;
  UserModel::Instance().SetLevelId(4);
  EXPECT_EQ(UserModel::Instance().RandomLevelId(), 5);
  EXPECT_TRUE(log.HasError("levelCount 0"));
}

// The balance is in the store before listeners run: the listener reads the key itself and finds
// 150. After Disconnect the store still changes, but nothing more is heard.
TEST_F(Profile, GoldChangeIsEmittedOnceWithTheStoredBalance) {
  UserModel& m = UserModel::Instance();
  std::vector<int> heard;
  int storedWhenHeard = -1;
  engine::Connection c = m.OnGoldChange.Connect([&](int gold) {
    heard.push_back(gold);
    storedWhenHeard = store.GetInt("d_67gold");
  });
  m.SetGold(m.Gold() + 150);
  EXPECT_EQ(heard, std::vector<int>{150});
  EXPECT_EQ(storedWhenHeard, 150);
  m.SetGold(m.Gold() - 200);  // no clamping
  EXPECT_EQ(heard, (std::vector<int>{150, -50}));
  c.Disconnect();
  m.SetGold(10);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(store.GetInt("d_67gold"), 10);
}

}  // namespace
