// What the autopilot taps on a result panel, as a table: the panel, its live buttons, the player's
// mind, and the button it must press (None: it waits).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/autoplay/PanelTapper.h"

namespace {

using game::autoplay::ChooseTap;
using game::autoplay::LiveButtons;
using game::autoplay::PanelKind;
using game::autoplay::PanelTap;
using game::autoplay::TapMind;

// One row of the table. The name becomes part of the gtest test name, so it must be unique in the
// suite and hold only letters, digits and underscores.
struct TapCase {
  std::string name;
  PanelKind kind;
  // A button left out of a row's initializer keeps its LiveButtons default, and the rows count on
  // that meaning "not live": {} stands for a panel with nothing to press.
  LiveButtons live;
  TapMind mind;
  PanelTap want;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TapCase.
// Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Designated initializers must follow the declaration order of the fields, so a new constant has
// to keep next, sure, cancel in that order.
constexpr LiveButtons kAdPair{.sure = true, .cancel = true};
constexpr LiveButtons kAdLocked{.sure = true};  // "no thanks" still locked
constexpr LiveButtons kAdGrey{.cancel = true};  // no ad loaded
constexpr LiveButtons kAll{.next = true, .sure = true, .cancel = true};

class PanelTapTable : public ::testing::TestWithParam<TapCase> {};

// The roll comes in with the row, so each row has one fixed answer and the test needs no random
// source.
TEST_P(PanelTapTable, PressesTheButtonAPlayerWould) {
  const TapCase& c = GetParam();
  EXPECT_EQ(ChooseTap(c.kind, c.live, c.mind), c.want);
}

// With both ad buttons live on Settle or Unlock, 0.1 gives Sure and 0.9 gives Cancel, so the rows
// pin the two sides of the cut but not its exact place. On Fail a roll of 0.9 still revives, as
// the first death is not left to chance. The sloppy rows fit a roll scaled by the number of live
// buttons: 0.6 * 2 = 1.2 picks the second of two, Cancel. A roll of 1.0 would land one past the
// end, so it must give the last button.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelTapTable,
    ::testing::Values(
        TapCase{"settle_low_roll_watches_the_ad", PanelKind::Settle, kAdPair, {.roll = 0.1f}, PanelTap::Sure},
        TapCase{
            "settle_high_roll_takes_no_thanks", PanelKind::Settle, kAdPair, {.roll = 0.9f}, PanelTap::Cancel},
        TapCase{"settle_waits_for_no_thanks_to_unlock",
                PanelKind::Settle,
                kAdLocked,
                {.roll = 0.9f},
                PanelTap::None},
        TapCase{
            "settle_greyed_ad_takes_no_thanks", PanelKind::Settle, kAdGrey, {.roll = 0.1f}, PanelTap::Cancel},
        TapCase{
            "settle_plain_next_button", PanelKind::Settle, {.next = true}, {.roll = 0.9f}, PanelTap::Next},
        TapCase{"settle_nothing_live_waits", PanelKind::Settle, {}, {.roll = 0.1f}, PanelTap::None},
        TapCase{"unlock_low_roll_watches_for_the_skin",
                PanelKind::Unlock,
                kAdPair,
                {.roll = 0.1f},
                PanelTap::Sure},
        TapCase{
            "unlock_high_roll_takes_no_thanks", PanelKind::Unlock, kAdPair, {.roll = 0.9f}, PanelTap::Cancel},
        TapCase{
            "unlock_greyed_ad_takes_no_thanks", PanelKind::Unlock, kAdGrey, {.roll = 0.1f}, PanelTap::Cancel},
        TapCase{"unlock_waits_for_no_thanks_to_unlock",
                PanelKind::Unlock,
                kAdLocked,
                {.roll = 0.9f},
                PanelTap::None},
        TapCase{"fail_first_death_revives", PanelKind::Fail, kAll, {.roll = 0.9f}, PanelTap::Sure},
        TapCase{"fail_revives_before_the_cross_unlocks",
                PanelKind::Fail,
                LiveButtons{.next = true, .sure = true},
                {},
                PanelTap::Sure},
        TapCase{"fail_second_death_gives_up_with_the_cross",
                PanelKind::Fail,
                kAll,
                {.revivedThisLevel = true},
                PanelTap::Cancel},
        TapCase{"fail_no_ad_gives_up_once_unlocked",
                PanelKind::Fail,
                LiveButtons{.next = true, .cancel = true},
                {},
                PanelTap::Cancel},
        TapCase{"fail_never_restarts_while_the_cross_is_locked",
                PanelKind::Fail,
                LiveButtons{.next = true},
                {.revivedThisLevel = true},
                PanelTap::None},
        TapCase{"sloppy_low_roll_first_live",
                PanelKind::Settle,
                kAll,
                {.sloppy = true, .roll = 0.0f},
                PanelTap::Next},
        TapCase{"sloppy_top_roll_last_live",
                PanelKind::Fail,
                kAll,
                {.sloppy = true, .roll = 1.0f},
                PanelTap::Cancel},
        TapCase{"sloppy_mid_roll_among_two",
                PanelKind::Settle,
                kAdPair,
                {.sloppy = true, .roll = 0.6f},
                PanelTap::Cancel},
        TapCase{"sloppy_nothing_live_waits",
                PanelKind::Fail,
                {},
                {.sloppy = true, .roll = 0.5f},
                PanelTap::None}),
    [](const auto& info) { return info.param.name; });

}  // namespace
