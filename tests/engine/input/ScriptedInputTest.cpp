/*
 * Pins down the input script language and the frames on which its events fire. Tables of good and
 * bad text go through Parse, the good ones judged by their last event and the bad ones by the
 * complete error message; Load is then tested for real files and paths that cannot be read. The
 * playback tests call Poll with a frame number and a time, and Poll appends whatever has come due
 * to the caller's list. The script keeps its place between polls until Finished is true, and
 * Rewind takes it back to the start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace engine {
namespace {

using Trigger = ScriptedInput::Event::Trigger;
using testing_input::TempPath;

// ---- Parsing: good scripts, checked on their last event ----

struct GoodCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and use only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  const char* script;
  Trigger trigger;
  // Compared only when trigger is Frame; time rows leave it 0.
  int frame;
  // Compared only when trigger is Time; frame rows leave it 0.
  double seconds;
  RawTouch touch;
  // Counted from 1, including blank and comment lines.
  int line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodCase. Without it, a failure would print the struct as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class ScriptParseGood : public ::testing::TestWithParam<GoodCase> {};

// Only the last event is compared. Earlier lines in a row are there to make the last one legal,
// such as the down that a move needs.
TEST_P(ScriptParseGood, LastEventMatches) {
  const GoodCase& c = GetParam();
  auto script = ScriptedInput::Parse(c.script, "good.txt");
  ASSERT_TRUE(script.ok()) << script.error();
  // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
  // parsed.
  ASSERT_FALSE(script->Events().empty());
  const auto& e = script->Events().back();
  EXPECT_EQ(e.trigger, c.trigger);
  if (c.trigger == Trigger::Frame) {
    EXPECT_EQ(e.frame, c.frame);
  } else {
    EXPECT_DOUBLE_EQ(e.seconds, c.seconds);
  }
  EXPECT_EQ(e.touch.finger, c.touch.finger);
  EXPECT_EQ(e.touch.phase, c.touch.phase);
  EXPECT_FLOAT_EQ(e.touch.position.x, c.touch.position.x);
  EXPECT_FLOAT_EQ(e.touch.position.y, c.touch.position.y);
  EXPECT_EQ(e.line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseGood,
    ::testing::Values(
        GoodCase{"FrameDown", "f1 down 3 10 20", Trigger::Frame, 1, 0, {3, RawTouch::Down, {10, 20}}, 1},
        GoodCase{"TabsCommentExponent",
                 "  f7\tdown 0 -5.5 1e3  # trailing comment",
                 Trigger::Frame,
                 7,
                 0,
                 {0, RawTouch::Down, {-5.5f, 1000}},
                 1},
        GoodCase{"Seconds", "1.5s down 9 0 0", Trigger::Time, 0, 1.5, {9, RawTouch::Down, {0, 0}}, 1},
        GoodCase{"WholeSecondsAndCrLf",
                 "2s down 0 1 2\r\n",
                 Trigger::Time,
                 0,
                 2.0,
                 {0, RawTouch::Down, {1, 2}},
                 1},
        GoodCase{"MoveAfterDown",
                 "f1 down 0 1 1\nf2 move 0 2.25 3",
                 Trigger::Frame,
                 2,
                 0,
                 {0, RawTouch::Move, {2.25f, 3}},
                 2},
        GoodCase{
            "MixedKinds", "f1 down 4 1 1\n2s up 4 4 4", Trigger::Time, 0, 2.0, {4, RawTouch::Up, {4, 4}}, 2},
        GoodCase{"DownAgainAfterUp",
                 "f1 down 0 1 1\nf1 up 0 1 1\nf1 down 0 2 2",
                 Trigger::Frame,
                 1,
                 0,
                 {0, RawTouch::Down, {2, 2}},
                 3},
        GoodCase{"LineNumbersCountCommentsAndBlanks",
                 "# header\n\n   \nf3 down 0 1 1",
                 Trigger::Frame,
                 3,
                 0,
                 {0, RawTouch::Down, {1, 1}},
                 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A script without events is valid, not an error, and is finished before the first Poll because
// there is nothing to wait for.
TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoEvents) {
  for (const char* text : {"", "\n\n", "# nothing\n  # here\n"}) {
    auto script = ScriptedInput::Parse(text, "empty.txt");
    ASSERT_TRUE(script.ok()) << script.error();
    EXPECT_TRUE(script->Events().empty()) << text;
    EXPECT_TRUE(script->Finished());
  }
}

// ---- Parsing: bad scripts and their exact messages ----

struct BadCase {
  const char* name;
  const char* script;
  // The complete message, including the name given to Parse and the line number, so rewording a
  // parser error means updating its row.
  const char* error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ScriptParseBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScriptParseBad, FailsWithLocatedMessage) {
  auto script = ScriptedInput::Parse(GetParam().script, "bad.txt");
  ASSERT_FALSE(script.ok());
  EXPECT_EQ(script.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseBad,
    ::testing::Values(
        BadCase{"UnknownAction", "f1 tap 0 1 1",
                "input script 'bad.txt' line 1: unknown action 'tap' (expected down, move or up)"},
        BadCase{"TooFewFields", "f1 down 0 1",
                "input script 'bad.txt' line 1: expected 5 fields '<when> <action> <finger> <x> <y>', got 4"},
        BadCase{"TooManyFieldsAfterBlankAndComment", "f1 down 0 1 1\n\n# gap\nf2 up 0 1 1 extra",
                "input script 'bad.txt' line 4: expected 5 fields '<when> <action> <finger> <x> <y>', got 6"},
        BadCase{"FrameZero", "f0 down 0 1 1",
                "input script 'bad.txt' line 1: bad frame 'f0' (frames count from f1)"},
        BadCase{"FrameNotANumber", "fx down 0 1 1",
                "input script 'bad.txt' line 1: bad frame 'fx' (frames count from f1)"},
        BadCase{"NegativeSeconds", "-1s down 0 1 1",
                "input script 'bad.txt' line 1: bad time '-1s' (expected seconds >= 0 such as 1.5s)"},
        BadCase{"SecondsNotANumber", "1.2.3s down 0 1 1",
                "input script 'bad.txt' line 1: bad time '1.2.3s' (expected seconds >= 0 such as 1.5s)"},
        BadCase{"TimeWithoutUnit", "1.5 down 0 1 1",
                "input script 'bad.txt' line 1: bad event time '1.5' (expected a frame such as f12 or "
                "seconds such "
                "as 1.5s)"},
        BadCase{"FingerTooHigh", "f1 down 10 1 1",
                "input script 'bad.txt' line 1: finger 10 out of range 0..9"},
        BadCase{"FingerNegative", "f1 down -1 1 1",
                "input script 'bad.txt' line 1: finger -1 out of range 0..9"},
        BadCase{"FingerWord", "f1 down one 1 1",
                "input script 'bad.txt' line 1: bad finger 'one' (expected a whole number 0..9)"},
        BadCase{"FingerFraction", "f1 down 1.5 1 1",
                "input script 'bad.txt' line 1: bad finger '1.5' (expected a whole number 0..9)"},
        BadCase{"BadX", "f1 down 0 1,5 1", "input script 'bad.txt' line 1: bad number for x: '1,5'"},
        BadCase{"NotANumberY", "f1 down 0 1 nan", "input script 'bad.txt' line 1: bad number for y: 'nan'"},
        BadCase{"InfiniteY", "f1 down 0 1 inf", "input script 'bad.txt' line 1: bad number for y: 'inf'"},
        BadCase{"MoveBeforeDown", "f1 move 0 1 1",
                "input script 'bad.txt' line 1: 'move' for finger 0 which is not down"},
        BadCase{"UpOfOtherFinger", "f1 down 0 1 1\nf2 up 1 1 1",
                "input script 'bad.txt' line 2: 'up' for finger 1 which is not down"},
        BadCase{"MoveAfterUp", "f1 down 2 1 1\nf2 up 2 1 1\nf3 move 2 1 1",
                "input script 'bad.txt' line 3: 'move' for finger 2 which is not down"},
        BadCase{"DownTwice", "f1 down 0 1 1\nf2 down 0 1 1",
                "input script 'bad.txt' line 2: 'down' for finger 0 which is already down (since line 1)"},
        BadCase{"FrameOutOfOrder", "f5 down 0 1 1\nf3 up 0 1 1",
                "input script 'bad.txt' line 2: frame f3 comes before f5 on line 1"},
        // A frame line between two time lines does not reset the time order.
        BadCase{"TimeOutOfOrderAcrossKinds", "# c\n2s down 0 1 1\nf1 move 0 1 1\n1.5s up 0 1 1",
                "input script 'bad.txt' line 4: time 1.5s comes before 2s on line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Loading from a file ----

TEST(ScriptLoad, ReadsFileAndNamesItInErrors) {
  // Test name and process id are the same for both files here, so the stems must differ to keep
  // the paths apart.
  TempPath good("good.txt");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(good.str()) << "# a tap\nf2 down 0 5 6\nf3 up 0 5 6\n";
  auto script = ScriptedInput::Load(good.str());
  ASSERT_TRUE(script.ok()) << script.error();
  ASSERT_EQ(script->Events().size(), 2u);
  EXPECT_EQ(script->Events()[1].touch, (RawTouch{0, RawTouch::Up, {5, 6}}));

  TempPath bad("bad.txt");
  std::ofstream(bad.str()) << "f1 down 0 1 1\nf2 hover 0 1 1\n";
  auto broken = ScriptedInput::Load(bad.str());
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(),
            "input script '" + bad.str() + "' line 2: unknown action 'hover' (expected down, move or up)");
}

TEST(ScriptLoad, MissingFileOrFolderFails) {
  auto missing = ScriptedInput::Load("/nonexistent-folder/none.txt");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "input script '/nonexistent-folder/none.txt': cannot open file");

  // The temporary folder serves as a path that exists but is not a file; it gets its own message
  // instead of "cannot open file".
  std::string folder = std::filesystem::temp_directory_path().string();
  auto notAFile = ScriptedInput::Load(folder);
  ASSERT_FALSE(notAFile.ok());
  EXPECT_EQ(notAFile.error(), "input script '" + folder + "': is a folder, not a file");
}

// ---- When events fire, at 60 fps ----

struct TriggerCase {
  const char* name;
  const char* script;
  std::vector<int> fireFrames;  // one per event, in file order
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class ScriptTrigger : public ::testing::TestWithParam<TriggerCase> {};

// Frame N runs at unscaled time (N - 1) / 60, accumulated frame by frame.
TEST_P(ScriptTrigger, EventsFireOnExpectedFrames) {
  auto script = ScriptedInput::Parse(GetParam().script, "trigger.txt");
  ASSERT_TRUE(script.ok()) << script.error();
  std::vector<int> fired;
  double time = 0;
  std::vector<RawTouch> out;
  // The limit of 400 ends the loop if an event does not fire; the latest frame expected in the
  // table is 121. The Finished check below then reports the failure.
  for (int frame = 1; frame <= 400 && !script->Finished(); ++frame, time += 1.0 / 60.0) {
    // Poll appends, so events left from the previous frame would be counted again.
    out.clear();
    script->Poll(frame, time, out);
    // Adds the frame number once per event, so two events on frame 5 give {5, 5}.
    fired.insert(fired.end(), out.size(), frame);
  }
  EXPECT_EQ(fired, GetParam().fireFrames);
  EXPECT_TRUE(script->Finished());
}

INSTANTIATE_TEST_SUITE_P(
    At60Fps, ScriptTrigger,
    ::testing::Values(
        TriggerCase{"FirstFrame", "f1 down 0 0 0", {1}},
        TriggerCase{"LaterFrames", "f5 down 0 0 0\nf5 move 0 1 0\nf9 up 0 1 0", {5, 5, 9}},
        TriggerCase{"ZeroSeconds", "0s down 0 0 0", {1}},
        // 6 accumulated steps of 1/60 fall just short of 0.1 in binary floating point.
        TriggerCase{"TimeOnAFrameBoundary", "0.1s down 0 0 0\n1s up 0 0 0", {7, 61}},
        TriggerCase{"OneAndAHalfSeconds", "1.5s down 0 0 0", {91}},
        TriggerCase{"TimeBetweenFrames", "1.51s down 0 0 0", {92}},
        // File order wins: the frame event waits for the earlier time event, then fires with it.
        TriggerCase{"EarlierFrameWaitsForFileOrder", "2s down 0 0 0\nf10 up 0 0 0", {121, 121}},
        TriggerCase{"MixedKindsInterleave", "f3 down 0 0 0\n0.5s move 0 1 1\nf40 up 0 1 1", {3, 31, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptPoll, AppendsLateEventsWhenFramesAreSkippedAndRewinds) {
  auto script = ScriptedInput::Parse("f2 down 1 3 4\nf4 move 1 5 6\nf9 up 1 5 6", "skip.txt");
  ASSERT_TRUE(script.ok()) << script.error();
  std::vector<RawTouch> out{{7, RawTouch::Down, {0, 0}}};  // earlier content is kept
  // Jumping straight to frame 6 delivers the events of f2 and f4 together, in file order, while f9
  // stays pending.
  script->Poll(6, 0.1, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].finger, 7);
  EXPECT_EQ(out[1], (RawTouch{1, RawTouch::Down, {3, 4}}));
  EXPECT_EQ(out[2], (RawTouch{1, RawTouch::Move, {5, 6}}));
  EXPECT_FALSE(script->Finished());

  // Only the f9 event was left, so getting three events from the next Poll proves that playback
  // restarted from the first line.
  script->Rewind();
  out.clear();
  script->Poll(100, 2.0, out);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_TRUE(script->Finished());
}

}  // namespace
}  // namespace engine
