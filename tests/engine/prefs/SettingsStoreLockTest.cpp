/*
 * Holds a settings store open on a path and tries to open another there: from the same process,
 * from a forked child, and from the parent of a child that holds it. A refusal has to come back as
 * an error saying the path is in use, and once the holder closes or is destroyed the path has to
 * open again. RunInChild returns only after its child has ended, so the last test uses its own
 * pipes to keep both processes alive at once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SettingsStore.h"
#include "tests/engine/prefs/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SettingsStore;
using prefs_test::RunInChild;

class SettingsStoreLock : public testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, not the calling test; here it keeps error() from
  // being read on a success.
  void ExpectInUse(const engine::Status& s, pid_t holder) {
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("'" + path + "' is in use by another instance"), std::string::npos) << s.error();
    EXPECT_NE(s.error().find("(pid " + std::to_string(holder) + ")"), std::string::npos) << s.error();
  }

  testing_support::TempDir dir;
  std::string path = dir / "settings.db";
};

TEST_F(SettingsStoreLock, SecondStoreInTheSameProcessIsRefused) {
  SettingsStore first;
  ASSERT_TRUE(first.Open(path).ok());
  ASSERT_TRUE(first.SetInt("owner", 1).ok());

  SettingsStore second;
  ExpectInUse(second.Open(path), getpid());
  EXPECT_FALSE(second.IsOpen());
  // The refused open must not disturb the holder.
  ASSERT_TRUE(first.SetInt("owner", 2).ok());
  EXPECT_EQ(first.GetInt("owner"), 2);

  first.Close();
  engine::Status s = second.Open(path);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(second.GetInt("owner"), 2);
}

TEST_F(SettingsStoreLock, DestructionReleasesTheLock) {
  {
    // No Close call: leaving the block has to release the lock by itself.
    SettingsStore first;
    ASSERT_TRUE(first.Open(path).ok());
  }
  SettingsStore second;
  engine::Status s = second.Open(path);
  EXPECT_TRUE(s.ok()) << s.error();
}

// Another spelling of the same path (through a folder link, with a "." step) meets the same lock.
TEST_F(SettingsStoreLock, AnotherSpellingOfThePathIsTheSameStore) {
  SettingsStore first;
  ASSERT_TRUE(first.Open(path).ok());
  std::filesystem::create_directory_symlink(dir.path(), dir / "link");
  std::string other = dir / "link/./settings.db";
  SettingsStore second;
  engine::Status s = second.Open(other);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error().find("in use by another instance"), std::string::npos) << s.error();
}

TEST_F(SettingsStoreLock, ForkedChildIsRefusedWhileTheParentHoldsIt) {
  SettingsStore parent;
  ASSERT_TRUE(parent.Open(path).ok());
  ASSERT_TRUE(parent.SetString("who", "parent").ok());

  prefs_test::ChildOutcome child = RunInChild([&] {
    // A forked child that tidies up its copy of the parent's store must leave the parent's lock alone.
    parent.Close();
    SettingsStore store;
    engine::Status s = store.Open(path);
    return s.ok() ? std::string("opened") : s.error();
  });
  ASSERT_EQ(child.exitCode, 0);
  // The child's error text is wrapped in a Status to reuse the helper. The holder is this process,
  // so getpid() is the expected id.
  ExpectInUse(engine::Status::Fail(child.output), getpid());

  // Had the child's Close released the shared lock, this open would succeed.
  SettingsStore second;
  EXPECT_FALSE(second.Open(path).ok());
  ASSERT_TRUE(parent.SetString("who", "parent again").ok());

  parent.Close();
  child = RunInChild([&] {
    SettingsStore store;
    engine::Status s = store.Open(path);
    if (!s.ok()) return s.error();
    std::string seen = store.GetString("who");
    s = store.SetString("who", "child");
    return s.ok() ? "saw " + seen : s.error();
  });
  ASSERT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.output, "saw parent again");
  ASSERT_TRUE(parent.Open(path).ok());
  EXPECT_EQ(parent.GetString("who"), "child");
}

TEST_F(SettingsStoreLock, ParentIsRefusedWhileAChildHoldsIt) {
  // The child reports its open result through ready, then keeps the store open until a byte
  // arrives on release.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    // Without this close the child would hold a write end itself, and its read could never see end
    // of file if the parent died.
    close(release[1]);
    SettingsStore store;
    char ok = store.Open(path).ok() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    char go;
    if (read(release[0], &go, 1) < 0) _exit(2);
    store.Close();
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  SettingsStore store;
  ExpectInUse(store.Open(path), pid);

  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // Waiting for the exit ensures the child has let go before the path is tried again.
  waitpid(pid, &status, 0);
  close(ready[0]);
  close(release[1]);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  engine::Status s = store.Open(path);
  EXPECT_TRUE(s.ok()) << s.error();
}

}  // namespace
