// The shipped sign-in panel reads at phone sizes: it fits the screen, its seven days do not overlap,
// its labels fit, and a finger on its button claims the day.
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "tests/game/retention/SignFixture.h"
#include "tests/support/ScriptedTap.h"

namespace signtest {
namespace {

struct ScreenSize {
  int width, height;
};
// Lets a failure name the screen as 540x960 instead of printing the struct's bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class SignPanelLayout : public SignFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // The old size is read in the initializer list, before the body changes it. The base constructor
  // has already built the menu at that old size, so the canvas must follow the change; the panel
  // is opened later, at the new size.
  SignPanelLayout() : oldWidth_(engine::Screen::width()), oldHeight_(engine::Screen::height()) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
  }
  // The screen size is shared by the whole process, so it is put back for the tests that run
  // afterwards.
  ~SignPanelLayout() override { engine::Screen::SetSize(oldWidth_, oldHeight_); }
  static engine::Rect Box(const engine::Transform& t) {
    return engine::RectTransform::Of(t.gameObject()).worldRect();
  }
  // Half a unit of slack on each side absorbs rounding in the layout: a left edge at -0.4 still
  // counts as inside 0, one at -0.6 does not.
  static bool Inside(const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
  }
  // Strict comparisons let neighbours touch: a cell ending at 100 and one starting at 100 do not
  // overlap.
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }

 private:
  int oldWidth_, oldHeight_;
};

TEST_P(SignPanelLayout, FitsTheScreenWithSevenSeparateDaysAndLabelsThatFit) {
  const engine::Rect screen{0, 0, static_cast<float>(GetParam().width),
                            static_cast<float>(GetParam().height)};
  SetNow(At(3, 12, 0));
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->cellList.size(), 7u);
  const engine::Transform* frame = ui->btnGet->transform().parent();
  EXPECT_TRUE(Inside(Box(*frame), screen));
  EXPECT_TRUE(Inside(Box(ui->btnGet->transform()), Box(*frame)));
  EXPECT_TRUE(Inside(Box(ui->btnClose->transform()), screen)) << "the close button stays on the screen";
  for (std::size_t i = 0; i < ui->cellList.size(); ++i) {
    const game::SignCell& cell = ui->cellList[i];
    const engine::Rect box = Box(cell.transform()->transform());
    EXPECT_TRUE(Inside(box, Box(*frame))) << "day " << i + 1;
    // Starting at i + 1 compares each pair once, 21 pairs for seven days, and keeps a cell from
    // being compared with itself.
    for (std::size_t j = i + 1; j < ui->cellList.size(); ++j)
      EXPECT_FALSE(Overlap(box, Box(ui->cellList[j].transform()->transform()))) << i + 1 << " and " << j + 1;
    // The longest texts a day shows: its day and a four-digit amount.
    cell.labelCount->text = "8888";
    for (const engine::Text* label : {cell.labelDay.get(), cell.labelCount.get()}) {
      // A width of zero would pass the next check without proving anything, so the text must
      // really be measured first.
      ASSERT_GT(label->preferredWidth(), 0) << "the UI font measures text";
      EXPECT_LE(label->preferredWidth(), label->rectTransform().rect().width) << label->text;
    }
  }
}

TEST_P(SignPanelLayout, AFingerOnTheButtonClaimsTheDay) {
  SetNow(At(3, 12, 0));
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  // The tap goes to a screen position instead of calling Press, so it also fails if something lies
  // over the button or if its touch area is elsewhere.
  const engine::Vec2 at = Box(ui->btnGet->transform()).center();
  testing_support::ScriptedTap(world, at.x, at.y);
  EXPECT_EQ(StoredDays(), 1);
  EXPECT_EQ(Gold(), Rows()[0].amount);
}

INSTANTIATE_TEST_SUITE_P(SignIn, SignPanelLayout,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace signtest
