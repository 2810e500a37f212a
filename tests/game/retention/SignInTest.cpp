// The daily sign-in: one claim per local calendar day, the calendar it shows, its rewards and their
// flights, and what a damaged or set-back clock can and cannot do.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/services/UtcClock.h"
#include "tests/game/retention/SignFixture.h"

namespace signtest {
namespace {

using SignIn = SignFixture;

// Counts living coins instead of taking the list's size, so an entry whose coin has been destroyed
// does not count as flying.
int FlyingCoins(const game::PopManager& pop) {
  int flying = 0;
  for (const auto& c : pop.rewardUI->goldList) flying += c.alive() ? 1 : 0;
  return flying;
}

TEST_F(SignIn, TheFirstRunOffersDayOneAndPaysItWithCoinsThatFlyToTheCounter) {
  ASSERT_TRUE(Pop().rewardUI) << "the menu's start opens the reward layer";
  EXPECT_EQ(engine::Prefs::GetString(game::PopManager::kLastOnlineTimeKey, ""),
            std::to_string(game::UtcClock::RoundSeconds(world.clock)));
  SetNow(At(3, 12, 0));
  EXPECT_TRUE(Pop().CheckSign());
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  const auto rows = Rows();
  // Asserted, not expected, because the checks below index the list up to cell 6.
  ASSERT_EQ(ui->cellList.size(), 7u);
  // Six cells, not seven: day 7 stays under its cover and is checked on its own below.
  for (int k = 0; k < 6; ++k) {
    const game::SignCell& cell = ui->cellList[static_cast<std::size_t>(k)];
    EXPECT_EQ(cell.labelDay->text, "Day" + std::to_string(k + 1));
    EXPECT_EQ(cell.labelCount->text, std::to_string(rows[static_cast<std::size_t>(k)].amount)) << k;
    EXPECT_TRUE(Shown(cell.imageGold)) << k;
    EXPECT_FALSE(Shown(cell.imageIcon) || Shown(cell.imageOk) || Shown(cell.imageBg2)) << k;
  }
  EXPECT_TRUE(Shown(ui->cellList[6].imageSpecial)) << "day 7 keeps its cover";
  EXPECT_FALSE(Shown(ui->rewardCell)) << "the template is hidden";

  // The press itself pays the gold and stores the count and the date, before a frame has run. The
  // flight is for show, so stopping the game during it cannot lose the coins.
  ui->btnGet->Press();
  EXPECT_EQ(Gold(), rows[0].amount) << "paid at once";
  EXPECT_EQ(StoredDays(), 1);
  EXPECT_EQ(StoredDate(), std::to_string(At(3, 12, 0))) << "the local wall-clock reading, unconverted";
  EXPECT_TRUE(Pop().isSign);
  EXPECT_FALSE(Shown(ui->btnGet));
  EXPECT_FALSE(ui->btnClose->interactable()) << "the panel cannot close under its own flight";
  EXPECT_TRUE(Shown(ui->cellList[0].imageOk));
  EXPECT_FALSE(Shown(ui->cellList[0].imageGold) || Shown(ui->cellList[0].labelCount));
  ui->btnGet->Press();  // hidden: a second press is not a second claim
  EXPECT_EQ(Gold(), rows[0].amount);
  // The coins are counted after one frame; the payment above needed none.
  world.Step();
  EXPECT_EQ(FlyingCoins(Pop()), 14);
  // Brackets the end of the flight: the panel is still open after 1.0 s and gone by 1.4 s. The 1.5
  // s that ClaimAndWait runs is therefore long enough for a gold claim.
  world.RunFor(1.0f);
  EXPECT_NE(Panel(), nullptr) << "open until the coins have arrived";
  world.RunFor(0.4f);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(FlyingCoins(Pop()), 0);
  // Unchanged since the press: coins that arrive do not pay a second time.
  EXPECT_EQ(Gold(), rows[0].amount);
}

// One stored claim and one clock reading. The two flags are not opposites: with the clock set back
// a day, or with the calendar finished, there is no claim to make and yet today's is not taken.
struct DayCase {
  const char* name;
  // Days claimed so far, which is also the zero-based table row of the next claim: with 2 claimed,
  // row 2 pays day 3.
  int claimed;
  std::int64_t last, now;
  bool available;
  bool takenToday;
};
// Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name
// instead of its raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class ClaimDay : public SignFixture, public ::testing::WithParamInterface<DayCase> {};

TEST_P(ClaimDay, AClaimNeedsALaterLocalDayThanTheLast) {
  const DayCase& c = GetParam();
  // The menu was already built by the fixture's constructor, before this claim was stored, so
  // CheckSign has to read the record afresh to give the right answer.
  Claimed(c.claimed, c.last);
  SetNow(c.now);
  EXPECT_EQ(Pop().CheckSign(), c.available);
  EXPECT_EQ(Pop().isSign, c.takenToday);
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  // The panel opens whether or not a claim is due; what changes is the claim button.
  EXPECT_EQ(CanClaim(*ui), c.available);
  if (!c.available) return;
  // Missed days do not matter: the claim is the next day of the calendar.
  const int goldBefore = Gold();
  ClaimAndWait(*ui);
  EXPECT_EQ(StoredDays(), c.claimed + 1);
  EXPECT_EQ(Gold() - goldBefore, Rows()[static_cast<std::size_t>(c.claimed)].amount);
}

// The first two cases show that dates are compared, not elapsed time: two minutes across midnight
// are enough, while almost 24 hours within one date are not. At(34, ...) is 3 February, the same
// day of the month as the claim on 3 January, so comparing day numbers alone would wrongly refuse
// it. The names become test names and must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SignIn, ClaimDay,
    ::testing::Values(DayCase{"at_23_59_then_00_01", 1, At(3, 23, 59), At(4, 0, 1), true, false},
                      DayCase{"at_00_01_then_23_59", 1, At(3, 0, 1), At(3, 23, 59), false, true},
                      DayCase{"two_days_missed", 2, At(3, 20, 0), At(6, 9, 0), true, false},
                      DayCase{"a_month_later", 3, At(3, 20, 0), At(34, 9, 0), true, false},
                      DayCase{"clock_set_back_a_day", 1, At(3, 10, 0), At(2, 10, 0), false, false},
                      DayCase{"clock_set_back_within_the_day", 1, At(3, 10, 0), At(3, 9, 0), false, true},
                      DayCase{"all_seven_claimed", 7, At(3, 10, 0), At(9, 10, 0), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignIn, ClaimsAt2359AndAt0001AreTwoDays) {
  SetNow(At(3, 23, 59));
  ClaimAndWait(*Open());
  // A new start is needed between the claims, since a running game goes on treating today's claim
  // as taken. The clock is set after it and before CheckPopView, which reads the day.
  NextStart();
  SetNow(At(4, 0, 1));
  Pop().CheckPopView();
  world.Step();
  game::SignUI* ui = Panel();
  ASSERT_NE(ui, nullptr) << "the menu opens the panel by itself";
  ClaimAndWait(*ui);
  EXPECT_EQ(StoredDays(), 2);
  // The gold of the first claim survives the restart because both starts share one settings store.
  EXPECT_EQ(Gold(), Rows()[0].amount + Rows()[1].amount);
}

TEST_F(SignIn, ReopenedTheSameDayItShowsTheClaimAndOffersNothing) {
  SetNow(At(3, 9, 0));
  ClaimAndWait(*Open());
  // CheckPopView is the menu's own check and respects the claim, whereas ShowSignPanel, used by
  // Open, shows the panel regardless.
  Pop().CheckPopView();
  world.Step();
  EXPECT_EQ(Panel(), nullptr) << "nothing opens by itself";
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr) << "the menu's button still opens it";
  EXPECT_FALSE(CanClaim(*ui));
  const game::SignCell& done = ui->cellList[0];
  // A claimed cell swaps imageBg for imageBg2 and shows the tick in place of the reward.
  EXPECT_TRUE(Shown(done.imageOk) && Shown(done.imageBg2));
  EXPECT_FALSE(Shown(done.imageBg) || Shown(done.imageGold) || Shown(done.imageIcon));
  EXPECT_FALSE(Shown(done.labelCount)) << "a claimed day shows no reward";
  EXPECT_TRUE(Shown(ui->cellList[1].imageGold)) << "tomorrow's reward is shown";
  ui->btnClose->Press();
  world.Step();
  EXPECT_EQ(Panel(), nullptr);
}

// The same two clock readings as in ClaimsAt2359AndAt0001AreTwoDays, but without a new start
// between them, which is what makes the second claim unavailable.
TEST_F(SignIn, LeftOpenPastMidnightNothingMoreUntilTheNextStart) {
  SetNow(At(3, 23, 59));
  ClaimAndWait(*Open());
  SetNow(At(4, 0, 1));
  Pop().CheckPopView();
  world.Step();
  EXPECT_EQ(Panel(), nullptr);
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(CanClaim(*ui)) << "today's claim is known to be taken for as long as the game runs";
  NextStart();
  SetNow(At(4, 0, 2));
  EXPECT_TRUE(CanClaim(*Open()));
}

TEST_F(SignIn, AClockSetBackNeverGivesADayASecondClaim) {
  SetNow(At(10, 10, 0));
  ClaimAndWait(*Open());
  // Back a day, then forward to the day of the claim again: neither is a new day.
  for (std::int64_t now : {At(9, 10, 0), At(9, 23, 59), At(10, 11, 0)}) {
    // Restarted on each pass so that the refusal comes from the stored date and not from what the
    // running game remembers of its claim.
    NextStart();
    SetNow(now);
    EXPECT_FALSE(CanClaim(*Open())) << now;
  }
  // The 11th is the first reading later than the stored 10th, so the calendar moves on to day 2.
  NextStart();
  SetNow(At(11, 8, 0));
  ClaimAndWait(*Open());
  EXPECT_EQ(StoredDays(), 2);
  EXPECT_EQ(Gold(), Rows()[0].amount + Rows()[1].amount) << "two days, two claims";
}

TEST_F(SignIn, DaySevenDropsItsCoverAndItsSkinIsUnlockedOnlyAfterItsFlight) {
  const Table::SignCfg last = Rows().at(6);
  ASSERT_EQ(last.thing, 2) << "the last day gives a skin";
  // Six claimed and a later day make day 7 the one on offer, which is when its cover comes off.
  Claimed(6, At(3, 10, 0));
  SetNow(At(4, 10, 0));
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Shown(ui->cellList[static_cast<std::size_t>(k)].imageOk)) << k;
  const game::SignCell& big = ui->cellList[6];
  EXPECT_FALSE(Shown(big.imageSpecial)) << "the cover is off";
  ASSERT_TRUE(Shown(big.imageIcon));
  ASSERT_NE(big.imageIcon->sprite(), nullptr);
  EXPECT_EQ(big.imageIcon->sprite()->name(), last.icon);
  EXPECT_EQ(big.labelCount->text, std::to_string(last.amount));

  auto& user = game::UserModel::Instance();
  ASSERT_FALSE(user.IsUnlockSkin(last.id - 1));
  // The count is stored at the press but the skin is unlocked on arrival, between 0.7 and 0.9 s.
  // In between the skin is owed under kPendingSkinKey, and that key must be gone once the skin has
  // been granted.
  ui->btnGet->Press();
  EXPECT_EQ(StoredDays(), 7) << "stored at once";
  world.RunFor(0.7f);
  EXPECT_FALSE(user.IsUnlockSkin(last.id - 1)) << "still flying";
  EXPECT_NE(Panel(), nullptr);
  world.RunFor(0.2f);
  EXPECT_TRUE(user.IsUnlockSkin(last.id - 1));
  EXPECT_FALSE(engine::Prefs::HasKey(SignRecord::kPendingSkinKey)) << "nothing left owed";
  world.Step();
  EXPECT_EQ(Panel(), nullptr);

  // The calendar is done: never again, on any later day.
  NextStart();
  // A new start on a much later day rules out both the running game's memory and the date, leaving
  // the count of 7 as the reason for the refusal.
  SetNow(At(20, 10, 0));
  EXPECT_FALSE(Pop().CheckSign());
  ui = Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(CanClaim(*ui));
  for (const game::SignCell& cell : ui->cellList) EXPECT_TRUE(Shown(cell.imageOk));
}

TEST_F(SignIn, ADaySevenSkinClaimedJustBeforeAStopIsGrantedAtTheNextStart) {
  const Table::SignCfg last = Rows().at(6);
  Claimed(6, At(3, 10, 0));
  SetNow(At(4, 10, 0));
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  ui->btnGet->Press();
  world.RunFor(0.3f);
  ASSERT_FALSE(game::UserModel::Instance().IsUnlockSkin(last.id - 1)) << "still flying";

  // Neither CheckSign nor Open is called before the checks, so restarting and building the menu
  // must settle the owed skin by themselves. The key is removed with the grant and the count stays
  // at 7.
  NextStart();  // the game stopped mid-flight
  EXPECT_TRUE(game::UserModel::Instance().IsUnlockSkin(last.id - 1)) << "the claimed skin is not lost";
  EXPECT_FALSE(engine::Prefs::HasKey(SignRecord::kPendingSkinKey));
  EXPECT_EQ(StoredDays(), 7);
}

// The write is kept as a callable because the parameter values are made before the fixture has
// opened its settings store.
struct Damage {
  const char* name;
  std::function<void()> store;
  const char* shown;  // how the error line shows what the key held
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedStamp : public SignFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStamp, IsReportedAndStartsAFreshCalendarKeepingTheProfile) {
  auto& user = game::UserModel::Instance();
  user.SetGold(700);
  user.SetLevelId(3);
  user.UnlockSkin(4);
  // A key unrelated to the sign-in: the repair may remove the sign-in's count and date but nothing
  // else.
  engine::Prefs::SetInt("RANKLEVEL", 55);
  // A count that is valid in itself; it has to go together with the unreadable date, or the
  // calendar would resume at day 5.
  engine::Prefs::SetInt(SignRecord::kSignDayKey, 4);
  GetParam().store();
  // Listening starts before CheckSign, the first call here that reads the damaged date, and goes
  // on to the end so that a repeated report would be counted too.
  testing_support::LogCapture log;
  SetNow(At(3, 10, 0));
  EXPECT_TRUE(Pop().CheckSign()) << "a fresh calendar offers day 1";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.HasError("'SIGNDATE' holds " + std::string(GetParam().shown))) << log.errors()[0];
  EXPECT_FALSE(engine::Prefs::HasKey(SignRecord::kSignDayKey));
  EXPECT_FALSE(engine::Prefs::HasKey(SignRecord::kSignDateKey));
  EXPECT_EQ(user.Gold(), 700);
  EXPECT_EQ(engine::Prefs::GetInt("RANKLEVEL", 0), 55);
  // The second start reads the profile back from the store, which shows that the repair was saved
  // and the rest left alone.
  NextStart();
  EXPECT_EQ(game::UserModel::Instance().Gold(), 700);
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 3);
  EXPECT_TRUE(game::UserModel::Instance().IsUnlockSkin(4));
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->signCount, 0);
  ClaimAndWait(*ui);
  EXPECT_EQ(StoredDays(), 1);
  EXPECT_EQ(Gold(), 700 + Rows()[0].amount);
  EXPECT_EQ(log.errors().size(), 1u) << "reported once, then repaired";
}

void StoreText(const char* text) { engine::Prefs::SetString(SignRecord::kSignDateKey, text); }

// Twenty digits overflow a signed 64-bit integer, whose largest value has nineteen. Twelve nines
// do fit, but as seconds they span more than 31,000 years, so the date range has to be checked
// apart from the parsing. The last case stores the stamp as a number instead of text and is
// refused for its type.
INSTANTIATE_TEST_SUITE_P(
    SignIn, DamagedStamp,
    ::testing::Values(Damage{"words", [] { StoreText("yesterday"); }, "'yesterday'"},
                      Damage{"a_fraction", [] { StoreText("1798848000.5"); }, "'1798848000.5'"},
                      Damage{"too_wide", [] { StoreText("99999999999999999999"); }, "'99999999999999999999'"},
                      Damage{"past_year_9999", [] { StoreText("999999999999"); }, "'999999999999'"},
                      Damage{"a_number_not_text",
                             [] { engine::Prefs::SetInt(SignRecord::kSignDateKey, 1798848000); },
                             "the number 1798848000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace signtest
