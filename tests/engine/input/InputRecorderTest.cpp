/*
 * Checks the recorder's text by handing it to the script parser, so writer and reader are held to
 * the same line format. Single lines are tested through FormatLine, whole sessions by recording
 * one FingerSession and playing the text in a second one, and files by writing with Open and
 * reading with ScriptedInput::Load. A recorder has to be attached before the session steps.
 * Failures are read from the recorder's ok and error after the writes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing_input::FingerSession;
using testing_input::TempPath;

struct LineCase {
  int frame;
  RawTouch touch;
  const char* line;
};

// Whole numbers keep one decimal, so 360 becomes "360.0", and 0.1f is written as "0.1" rather than
// the longer digits of its value widened to double.
TEST(InputRecorderFormat, WritesFrameStampedScriptLines) {
  const LineCase cases[] = {
      {12, {0, RawTouch::Move, {360, 200.5f}}, "f12 move 0 360.0 200.5"},
      {1, {9, RawTouch::Down, {0, -3}}, "f1 down 9 0.0 -3.0"},
      {7, {2, RawTouch::Up, {0.1f, 1280}}, "f7 up 2 0.1 1280.0"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(InputRecorder::FormatLine(c.frame, c.touch), c.line);
}

TEST(InputRecorderFormat, PositionsReadBackBitForBit) {
  // Values that lose bits when too few digits are written: 1/3 has no finite decimal form,
  // 719.99994f is the float just below 720, and -0.0f differs from zero only in its sign bit.
  const float awkward[] = {0.1f, 1.0f / 3.0f, 1e-7f, 16777215.0f, 1e20f, -0.0f, 719.99994f, 123.456f};
  for (float v : awkward) {
    std::string text = InputRecorder::FormatLine(1, {0, RawTouch::Down, {v, -v}});
    auto parsed = ScriptedInput::Parse(text, "format");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    Vec2 p = parsed->Events()[0].touch.position;
    // Bits are compared because == treats 0.0 and -0.0 as equal, so a lost sign would go
    // unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(v)) << text;
    EXPECT_EQ(std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(-v)) << text;
  }
}

// A session driven by a time-based script, recorded, then replayed from the recording: the replay must
// send exactly the same finger events, and the recording must hold exactly the raw events consumed.
TEST(InputRecorderRoundTrip, ReplayOfARecordingSendsTheSameEvents) {
  const char* script = R"(
    0.05s down 0 100.25 300
    0.1s  move 0 101.5 301
    0.1s  move 0 102.75 299.125   # coalesced with the move above
    0.2s  down 1 500 900
    0.3s  move 1 480.5 905
    0.3s  up 0 110 310
    0.35s down 0 10 10
    0.35s up 0 12 11              # a tap inside one frame
    0.5s  up 1 470 910
  )";
  // Stream and recorder are declared before the session, so they are destroyed after the input
  // that was given the recorder's address.
  std::ostringstream recording;
  InputRecorder recorder(recording);
  FingerSession original;
  ScriptedInput* source = original.AddScript(script);
  ASSERT_NE(source, nullptr);
  original.input.SetRecorder(&recorder);
  // The last event, at 0.5s, is due on frame 31, so 40 frames run the script out.
  original.Step(40);
  ASSERT_TRUE(source->Finished());
  EXPECT_TRUE(recorder.ok());

  auto replayScript = ScriptedInput::Parse(recording.str(), "recording");
  ASSERT_TRUE(replayScript.ok()) << replayScript.error() << "\n" << recording.str();
  std::vector<RawTouch> recorded, scripted;
  for (const auto& e : replayScript->Events()) {
    // The source script is timed in seconds, but the recording is stamped with frames, so a replay
    // does not depend on how time adds up.
    EXPECT_EQ(e.trigger, ScriptedInput::Event::Trigger::Frame);
    recorded.push_back(e.touch);
  }
  for (const auto& e : source->Events()) scripted.push_back(e.touch);
  EXPECT_EQ(recorded, scripted);

  FingerSession replay;
  replay.AddScript(recording.str());
  replay.Step(40);
  // Two empty sessions would also compare equal, so the original must have sent something.
  ASSERT_FALSE(original.sent.empty());
  EXPECT_EQ(replay.Descriptions(), original.Descriptions());
}

TEST(InputRecorderFile, OpenWritesAFileThatLoadsBack) {
  TempPath path("recording.txt");
  {
    // The inner scope ends the recorder's life before Load reads the file.
    auto recorder = InputRecorder::Open(path.str());
    ASSERT_TRUE(recorder.ok()) << recorder.error();
    recorder->Record(3, {1, RawTouch::Down, {4, 5}});
    recorder->Record(4, {1, RawTouch::Up, {6.5f, 7}});
    EXPECT_TRUE(recorder->ok());
  }
  auto loaded = ScriptedInput::Load(path.str());
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  ASSERT_EQ(loaded->Events().size(), 2u);
  EXPECT_EQ(loaded->Events()[0].frame, 3);
  EXPECT_EQ(loaded->Events()[1].frame, 4);
  EXPECT_EQ(loaded->Events()[1].touch, (RawTouch{1, RawTouch::Up, {6.5f, 7}}));
}

TEST(InputRecorderFile, OpenFailsForAnUnwritablePath) {
  auto recorder = InputRecorder::Open("/nonexistent-folder/rec.txt");
  ASSERT_FALSE(recorder.ok());
  EXPECT_EQ(
      recorder.error(),
      "input recording '/nonexistent-folder/rec.txt': cannot open for writing: No such file or directory");
}

TEST(InputRecorderFile, AFullDiskIsLoggedOnceAndMakesTheRecorderFail) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  testing_support::LogCapture log;
  // This device opens normally and fails on writing, so Open succeeds and the error appears only
  // after Record.
  auto recorder = InputRecorder::Open("/dev/full");
  ASSERT_TRUE(recorder.ok()) << recorder.error();
  for (int frame = 1; frame <= 3; ++frame) recorder.value().Record(frame, RawTouch{});
  EXPECT_FALSE(recorder.value().ok());
  EXPECT_EQ(recorder.value().error(), "input recording '/dev/full': cannot write: the disk is full");
  EXPECT_EQ(log.errors(), std::vector<std::string>{recorder.value().error()});
}

}  // namespace
}  // namespace engine
