/*
 * Checks what the log writes to a real file, how it treats a file it cannot open or write, and how
 * it cleans text that is not UTF-8. The file in use is state shared by the static Log calls, so a
 * test that opens one closes it before reading the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "tests/support/TestWorld.h"

using engine::Log;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Log, LinesGoToTheFileWithTheirLevel) {
  testing_support::TempDir dir;
  testing_support::LogCapture quiet;
  std::string path = dir.File("game.log");
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("publisher ready");
  Log::Warning("no skin screen to show");
  Log::Error("key \"Room\" is missing");
  Log::CloseFile();
  // Logged with no file open: the line still reaches the capture, which explains four captured
  // lines against three in the file.
  Log::Info("after close");
  EXPECT_EQ(ReadFile(path),
            "publisher ready\n[warning] no skin screen to show\n[error] key \"Room\" is missing\n");
  EXPECT_EQ(quiet.lines().size(), 4u);
  EXPECT_EQ(quiet.warnings(), std::vector<std::string>{"no skin screen to show"});
  EXPECT_EQ(quiet.errors(), std::vector<std::string>{"key \"Room\" is missing"});
}

TEST(Log, ReopeningAppendsAndABadPathIsReported) {
  testing_support::TempDir dir;
  testing_support::LogCapture quiet;
  std::string path = dir.File("game.log");
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("one");
  // Opened again with no CloseFile between; "one" has to survive, so opening appends instead of
  // truncating.
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("two");
  Log::CloseFile();
  EXPECT_EQ(ReadFile(path), "one\ntwo\n");
  std::string error;
  EXPECT_FALSE(Log::OpenFile(dir.File("missing/folder/game.log"), &error));
  EXPECT_NE(error.find("missing/folder/game.log"), std::string::npos);
}

TEST(Log, TextThatIsNotUtf8IsReplacedAndAFullDiskIsReportedOnce) {
  testing_support::LogCapture quiet;
  // Neither 0xFF nor 0xFE can occur in UTF-8, so each byte becomes its own U+FFFD, encoded as EF
  // BF BD.
  Log::Info("remote Room=\xff\xfe");
  EXPECT_EQ(quiet.lines().back(), "remote Room=\xEF\xBF\xBD\xEF\xBF\xBD");

  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  // On Linux this device opens normally and fails on writing, so the open succeeds and the error
  // comes later.
  ASSERT_TRUE(Log::OpenFile("/dev/full"));
  Log::Info("one");
  Log::Info("two");
  Log::CloseFile();
  EXPECT_EQ(Log::FileError(), "log file '/dev/full': cannot write: the disk is full");
  EXPECT_EQ(quiet.errors(), std::vector<std::string>{Log::FileError()});
}

}  // namespace
