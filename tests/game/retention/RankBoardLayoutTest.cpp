// The shipped board reads at phone sizes: it fits the screen, shows six whole rows, and its labels fit.
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "tests/game/retention/RankFixture.h"

namespace ranktest {
namespace {

// Opens the shipped board at two portrait screen sizes of the same shape and compares the laid-out
// rectangles with the screen, the list's viewport and each other. The screen size is global, so
// the fixture sets it before the test body opens a board and restores it afterwards. The body
// measures the frame and rows first, then rewrites cells with long content to measure the labels.
struct ScreenCase {
  int width, height;
};
void PrintTo(const ScreenCase& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class BoardLayout : public RankFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // The old size is read in the initialiser list, before SetSize overwrites it. RankFixture's
  // constructor has run by then, so the canvas already exists when the size changes.
  BoardLayout() : oldWidth_(engine::Screen::width()), oldHeight_(engine::Screen::height()) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
  }
  ~BoardLayout() override { engine::Screen::SetSize(oldWidth_, oldHeight_); }
  static engine::Rect WorldRect(const engine::Component& c) {
    return engine::RectTransform::Of(c.gameObject()).worldRect();
  }

 private:
  int oldWidth_, oldHeight_;
};

TEST_P(BoardLayout, FitsTheScreenWithSixWholeRowsAndLabelsThatFit) {
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  // Must come before OpenBoard: the fixture's constructor has already written the made-up names N0
  // to N63.
  WriteShippedNames();
  Store(4999, 120);
  game::RankUI* board = OpenBoard({5000, 100, 0.05f, 2});
  ASSERT_NE(board, nullptr);
  world.Step();
  const engine::Rect frame = WorldRect(*board);
  EXPECT_GE(frame.x, 0);
  EXPECT_LE(frame.x + frame.width, w);
  EXPECT_NEAR(frame.x + frame.width / 2, w / 2, 1) << "centred in its parent";
  EXPECT_LE(frame.height, h / 2) << "leaves room for the rest of a settlement panel";

  const engine::Rect view =
      board->content->transform().parent()->gameObject().GetComponent<engine::RectTransform>()->worldRect();
  const engine::Rect row = WorldRect(*board->ownerCell->transform());
  EXPECT_NEAR(view.height, 6 * row.height, 0.5f) << "six whole rows";
  // The rect's y is its lower edge, so y + height is the top. A top three row heights below the
  // view's top leaves room for exactly three rivals above.
  EXPECT_NEAR(row.y + row.height, view.y + view.height - 3 * row.height, 0.5f) << "the player is fourth";
  EXPECT_LE(row.width * 1.25f, view.width + 0.5f) << "the enlarged player's row stays inside while it rolls";

  // Every shipped name and a four-digit place fit their labels.
  ASSERT_GE(board->nameList.size(), 60u);
  game::Cell& rival = *board->cellList.front();
  for (const auto& name : board->nameList) {
    rival.UpdateCell(name.name, 4999, 0, nullptr);
    // A label measured as zero wide would pass the fit check below without proving anything.
    ASSERT_GT(rival.labelName->preferredWidth(), 0) << "the UI font measures text";
    EXPECT_LE(rival.labelName->preferredWidth(), rival.labelName->rectTransform().rect().width) << name.name;
  }
  // The label still shows 4999 from the last pass of the loop.
  EXPECT_LE(rival.labelRank->preferredWidth(), rival.labelRank->rectTransform().rect().width);
  // The name ends before the total's coin begins.
  const engine::Rect name = WorldRect(*board->ownerCell->labelName);
  const engine::Rect coin = WorldRect(*board->ownerCell->labelScore->transform().Find("coin"));
  EXPECT_LE(name.x + name.width, coin.x);
  board->ownerCell->UpdateCell("", 4999, 9999999, nullptr);
  EXPECT_LE(board->ownerCell->labelScore->preferredWidth(),
            board->ownerCell->labelScore->rectTransform().rect().width)
      << "a seven-digit total";
}

INSTANTIATE_TEST_SUITE_P(RankUI, BoardLayout, ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ranktest
