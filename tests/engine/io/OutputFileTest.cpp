/*
 * Runs the output-file functions against real paths in a temporary folder, and against /dev/full,
 * a Linux device that opens normally but fails writes with a no-space error. The tests go from
 * paths refused up front, to a stream that keeps its first failure, to a whole-file write that
 * leaves either the old content or the new. File content is read back from disk, so a result that
 * claims success is not enough to pass.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/OutputFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The device type matters: an ordinary file of that name would accept the writes, and the failures
// the tests wait for would not come.
bool HaveDevFull() {
  struct stat st {};
  return ::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode);
}

using testing_support::FileSizeLimit;

TEST(OutputFile, NeverWritesThroughALinkAndRefusesBadPaths) {
  testing_support::TempDir dir;
  std::string target = dir.Write("precious.db", "gold=900");
  fs::create_symlink(target, dir / "events.jsonl");
  fs::create_directory(dir / "folder");

  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir / "events.jsonl", "symbolic link"},
      {dir / "folder", "folder"},
      {"", "empty"},
      {dir / "missing/out.png", "does not exist"},
  };
  for (const Case& c : cases) {
    auto check = engine::CheckOutputPath(c.path, "event log");
    ASSERT_FALSE(check) << c.path;
    EXPECT_NE(check.error().find(c.reason), std::string::npos) << check.error();
    auto whole = engine::WriteWholeFile(c.path, "x", "event log");
    EXPECT_FALSE(whole) << c.path;
  }
  auto opened = engine::OutputFile::Open(dir / "events.jsonl", "event log");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("symbolic link"), std::string::npos) << opened.error();
  // Both checks are needed. Writing through the link would change the target, while replacing the
  // link by a rename would leave the target alone but destroy the link.
  EXPECT_EQ(Read(target), "gold=900");
  EXPECT_TRUE(fs::is_symlink(dir / "events.jsonl"));
}

TEST(OutputFile, AFullDiskIsOneClearFailureThatStays) {
  if (!HaveDevFull()) GTEST_SKIP() << "/dev/full is not available here";
  auto file = engine::OutputFile::Open("/dev/full", "event log");
  ASSERT_TRUE(file) << file.error();
  auto first = file.value().Write("{\"event\":\"Initialize\"}\n");
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error(), "event log '/dev/full': cannot write: the disk is full");
  EXPECT_FALSE(file.value().ok());
  EXPECT_EQ(file.value().Write("more").error(), first.error());
}

TEST(OutputFile, WholeFileReplacesRegularFilesAtomicallyAndWritesDevicesInPlace) {
  testing_support::TempDir dir;
  std::string out = dir.Write("LevelCfg.bytes", "old table");
  ASSERT_TRUE(engine::WriteWholeFile(out, "new table", "table"));
  EXPECT_EQ(Read(out), "new table");

  {
    // 64 bytes cannot fit under a limit of 4, so the write must fail part way. The inner scope
    // ends the limit's lifetime before the checks below.
    FileSizeLimit limit(4);
    auto s = engine::WriteWholeFile(out, std::string(64, 'x'), "table");
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("the file size limit was reached"), std::string::npos) << s.error();
  }
  EXPECT_EQ(Read(out), "new table");
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "the failed write left its temporary file behind";

  if (!HaveDevFull()) GTEST_SKIP() << "/dev/full is not available here";
  auto s = engine::WriteWholeFile("/dev/full", "table", "table");
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("the disk is full"), std::string::npos) << s.error();
  // A rename over the path would have left a regular file here.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
