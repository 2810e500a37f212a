// The chat screen ("UI/StoryChat"): NPC lines typed into the bubble answer the last reply, the
// player's lines show reply buttons, and "Continue" shows only the continue button.
#include "game/story/UIStoryChat.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

class StoryChatTest : public StoryFixture {
 protected:
  void Open(std::vector<Table::StoryChatCfg> chats, std::vector<int> group) {
    game::StoryTables::Set({Episode(1, 2, std::move(group))}, std::move(chats));
    engine::GameObject* screen = OpenScreen("UI/StoryChat.prefab");
    ASSERT_NE(screen, nullptr);
    chat = screen->GetComponent<game::UIStoryChat>();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->selectButtons.size(), 3u);
    chat->StartStory(*game::StoryTables::StoryById(1), [this] { ++finished; });
  }
  bool ButtonShown(int i) { return Shown(chat->selectButtons[static_cast<std::size_t>(i)].get()); }
  std::string Label(int i) {
    auto* text =
        chat->selectButtons[static_cast<std::size_t>(i)]->gameObject().GetComponentInChildren<engine::Text>();
    return text ? text->text : "";
  }
  std::string Bubble() { return chat->chatBubbleText ? chat->chatBubbleText->text : "<none>"; }
  void Press(int i) { chat->selectButtons[static_cast<std::size_t>(i)]->Press(); }

  game::UIStoryChat* chat = nullptr;
  int finished = 0;
};

// The line types in at 0.02 s a character; the next step follows 0.1 s after the last one.
TEST_F(StoryChatTest, NpcLineTypesInThenTheRepliesShow) {
  Open({Chat(1, "girl", {"Hello there!"}), Chat(2, "player", {"Hi!", "Hey you."})}, {1, 2});
  EXPECT_TRUE(chat->IsBubbleShown());
  world.Step(6);  // 0.1 s of 0.24 s
  EXPECT_FALSE(Bubble().empty());
  EXPECT_LT(Bubble().size(), std::string("Hello there!").size()) << "still typing";
  EXPECT_FALSE(ButtonShown(0));
  ASSERT_TRUE(StepUntil([&] { return ButtonShown(0); }, 1));
  EXPECT_EQ(Bubble(), "Hello there!");
  EXPECT_EQ(Label(0), "Hi!");
  EXPECT_TRUE(ButtonShown(1));
  EXPECT_EQ(Label(1), "Hey you.");
  EXPECT_FALSE(ButtonShown(2));
  EXPECT_EQ(finished, 0);
}

// Each NPC line answers the reply before it; one with fewer lines than the reply index says its first.
TEST_F(StoryChatTest, NpcLineAnswersTheLastReplyOrFallsBackToItsFirst) {
  Open({Chat(1, "player", {"A", "B"}), Chat(2, "girl", {"answer A", "answer B"}),
        Chat(3, "player", {"C", "D"}), Chat(4, "girl", {"only line"}), Chat(5, "player", {"E"})},
       {1, 2, 3, 4, 5});
  ASSERT_TRUE(ButtonShown(0));
  Press(1);
  EXPECT_EQ(chat->selectButtonIndex, 1);
  EXPECT_FALSE(ButtonShown(0)) << "a reply clears the buttons";
  ASSERT_TRUE(StepUntil([&] { return ButtonShown(0); }, 2));
  EXPECT_EQ(Bubble(), "answer B");
  Press(1);
  ASSERT_TRUE(StepUntil([&] { return ButtonShown(0); }, 2));
  EXPECT_EQ(Bubble(), "only line");
  EXPECT_EQ(Label(0), "E");
  EXPECT_FALSE(ButtonShown(1)) << "one reply shows one button";
}

// "Continue" shows the continue button alone; pressed as the last row, it ends the chat once.
TEST_F(StoryChatTest, ContinueAsTheLastRowEndsTheChat) {
  Open({Chat(1, "girl", {"Bye!"}), Chat(2, "player", {"Continue"})}, {1, 2});
  ASSERT_TRUE(StepUntil([&] { return ButtonShown(2); }, 2));
  EXPECT_FALSE(ButtonShown(0));
  EXPECT_FALSE(ButtonShown(1));
  EXPECT_EQ(Label(2), "Continue");
  EXPECT_EQ(finished, 0);
  Press(2);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ButtonShown(2));
  EXPECT_FALSE(chat->IsBubbleShown());
  world.Step(30);
  EXPECT_EQ(finished, 1);
}

// A typed "\n" (backslash, n) breaks the line; a row id beyond the chat table is passed over.
TEST_F(StoryChatTest, BackslashNBreaksTheLineAndMissingRowsArePassedOver) {
  Open({Chat(1, "girl", {"one\\ntwo"}), Chat(2, "player", {"Continue"})}, {1, 99, 2});
  ASSERT_TRUE(StepUntil([&] { return ButtonShown(2); }, 2));
  EXPECT_EQ(Bubble(), "one\ntwo");
}

// A new episode's first NPC line answers nothing of the last episode's replies.
TEST_F(StoryChatTest, AnEpisodeStartsWithoutTheLastEpisodesReply) {
  Open({Chat(1, "player", {"A", "B"}), Chat(2, "girl", {"first", "second"})}, {1, 2});
  Press(1);
  ASSERT_TRUE(StepUntil([&] { return finished == 1; }, 2));
  game::StoryTables::Set({Episode(1, 2, {2})},
                         {Chat(1, "player", {"A", "B"}), Chat(2, "girl", {"first", "second"})});
  chat->StartStory(*game::StoryTables::StoryById(1), [this] { ++finished; });
  ASSERT_TRUE(StepUntil([&] { return finished == 2; }, 2));
  EXPECT_EQ(Bubble(), "first");
}

}  // namespace
}  // namespace storytest
