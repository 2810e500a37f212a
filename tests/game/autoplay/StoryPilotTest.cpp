// The pilot at a story episode in the shipped main scene: it waits for the curtain, answers the chat
// with a reply button, presses continue and the path screen's continue, all by finger taps, and the
// next level loads.
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/autoplay/StoryPilot.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/story/StoryManager.h"
#include "game/story/StoryTables.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/GameTestContext.h"

namespace {

using GameState = game::GameController::GameState;

// Builds one chat row. The order of `text` matters: entry n of a talker's row answers entry n of
// the player's row before it.
Table::StoryChatCfg ChatRow(int id, const char* talker, std::vector<std::string> text) {
  Table::StoryChatCfg row;
  row.id = id;
  row.talker = talker;
  row._text = Table::stringArray{std::move(text)};
  return row;
}

TEST(StoryPilotPlay, TapsThroughAnEpisodeToTheNextLevel) {
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  FURRUN_NEED_BUILT_CONTENT("tables/LevelCfg.bytes");
  testing_support::GameTestContext ctx;
  ASSERT_TRUE(ctx.LoadScene("GameScene").ok());
  game::GameController* gc = game::GameController::ins();
  // Waits at most 240 frames for the controller to settle in None, so the restart below does not
  // cut into a scene still starting.
  for (int i = 0; i < 240 && gc && gc->GetState() != GameState::None; ++i) ctx.Step();
  ASSERT_TRUE(gc && gc->GetState() == GameState::None);
  Table::StoryCfg episode;
  episode.id = 1;
  episode.whenToShow = 2;
  episode.model = "Story/Npc_Girl01";
  episode.scene = "Story/Scene_Park";
  episode._group = Table::intArray{std::vector<int>{1, 2, 3, 4}};
  // The ids 1 to 4 are those listed in `_group`. Picking index 1 in row 2, "B", must bring up
  // index 1 of row 3, "to B".
  game::StoryTables::Set({episode},
                         {ChatRow(1, "girl", {"Hi!"}), ChatRow(2, "player", {"A", "B"}),
                          ChatRow(3, "girl", {"to A", "to B"}), ChatRow(4, "player", {"Continue"})});
  // Equals the episode's whenToShow and is set before the restart, which begins from the stored
  // level.
  game::UserModel::Instance().SetLevelId(2);
  gc->RestartGame(true, true, false);
  game::StoryManager* story = game::StoryManager::ins(ctx.world());
  ASSERT_NE(story, nullptr);

  game::autoplay::StoryPilot pilot;
  int taps = 0;
  std::string answered;
  // The cap of 1200 frames makes a stuck pilot fail the checks below instead of hanging the test.
  for (int i = 0; i < 60 * 20 && gc->GetState() != GameState::Loading; ++i) {
    ctx.Step();
    // The fixed roll of 0.9 keeps the choice repeatable: of two replies it lands on index 1.
    std::optional<engine::Vec2> at = pilot.StoryTap(ctx.world(), 0.9f);
    if (!at) continue;
    // One tap done means the reply was given and continue is next, so the bubble is read before
    // that tap can change it.
    if (taps == 1) answered = story->uiStoryChat->chatBubbleText->text;
    ctx.Tap(*at);
    if (++taps == 1) {
      EXPECT_EQ(story->uiStoryChat->selectButtonIndex, 1) << "the roll picks the second reply";
    }
  }
  EXPECT_EQ(gc->GetState(), GameState::Loading) << "the path screen's continue loads the next level";
  EXPECT_EQ(taps, 3) << "a reply, the chat's continue, the path's continue";
  EXPECT_EQ(answered, "to B");
}

}  // namespace
