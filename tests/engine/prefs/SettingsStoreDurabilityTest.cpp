#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SettingsStore;

// Write i stores one of three typed keys (by i % 3), then the counter "last" = i.
std::string KeyOf(int i) {
  return (i % 3 == 0 ? "int/" : i % 3 == 1 ? "float/" : "string/") + std::to_string(i);
}
int IntOf(int i) { return i * 7 - 3; }
float FloatOf(int i) { return static_cast<float>(i) + 0.25f; }
std::string StringOf(int i) { return "value " + std::to_string(i) + " ✓ '\""; }

// Runs in the forked child: writes until killed and reports each finished write's index on `out`.
[[noreturn]] void RunWriter(const std::string& path, int out) {
  SettingsStore store;
  auto report = [&](std::int32_t value) {
    if (write(out, &value, sizeof value) != sizeof value) _exit(3);
  };
  if (!store.Open(path).ok()) {
    report(-1);
    _exit(1);
  }
  for (std::int32_t i = 0; i < 100'000'000; ++i) {
    engine::Status s = i % 3 == 0   ? store.SetInt(KeyOf(i), IntOf(i))
                       : i % 3 == 1 ? store.SetFloat(KeyOf(i), FloatOf(i))
                                    : store.SetString(KeyOf(i), StringOf(i));
    if (s.ok()) s = store.SetInt("last", i);
    if (!s.ok()) {
      report(-1);
      _exit(1);
    }
    report(i);
  }
  _exit(0);
}

// Reads one report, waiting at most a few seconds. Returns false on end of stream or timeout.
bool ReadReport(int fd, std::int32_t& value) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 10'000) <= 0) return false;
  return read(fd, &value, sizeof value) == sizeof value;
}

TEST(SettingsStoreDurability, EveryReportedWriteSurvivesSigkill) {
  testing_support::TempDir dir;
  std::string path = dir / "settings.db";
  constexpr int kKillAfter = 3000;

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunWriter(path, fds[1]);
  }
  close(fds[1]);

  std::vector<std::int32_t> reported;
  std::int32_t value = 0;
  while (static_cast<int>(reported.size()) < kKillAfter && ReadReport(fds[0], value))
    reported.push_back(value);
  kill(child, SIGKILL);
  // Reports already in the pipe are writes that finished before the kill.
  while (ReadReport(fds[0], value)) reported.push_back(value);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended on its own, status " << status;
  ASSERT_GE(static_cast<int>(reported.size()), kKillAfter);
  for (size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], static_cast<std::int32_t>(i));

  testing_support::LogCapture log;
  SettingsStore store;
  engine::Status s = store.Open(path);
  ASSERT_TRUE(s.ok()) << s.error();
  // A log left by a killed writer is a healthy store, not damage.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }

  int missing = 0;
  for (std::int32_t i : reported) {
    bool right = i % 3 == 0   ? store.GetInt(KeyOf(i), IntOf(i) + 1) == IntOf(i)
                 : i % 3 == 1 ? store.GetFloat(KeyOf(i), -1.0f) == FloatOf(i)
                              : store.GetString(KeyOf(i)) == StringOf(i);
    if (!right && ++missing <= 5) ADD_FAILURE() << "reported write " << i << " (" << KeyOf(i) << ") was lost";
  }
  EXPECT_EQ(missing, 0);
  // The write after the last report may or may not have finished; nothing later can exist.
  std::int32_t lastReported = reported.back();
  int last = store.GetInt("last", -1);
  EXPECT_TRUE(last == lastReported || last == lastReported + 1) << last << " vs " << lastReported;
  EXPECT_FALSE(store.HasKey(KeyOf(lastReported + 2)));
}

}  // namespace
