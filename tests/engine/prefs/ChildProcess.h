#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace prefs_test {

/// What a forked child wrote to its pipe and how it ended.
struct ChildOutcome {
  std::string output;
  int exitCode = -1;  ///< -1 when it did not exit normally
};

/// Runs `body` in a forked child and returns the text it produced. The child leaves with _exit, so no
/// destructor or test-framework state of the parent runs twice.
inline ChildOutcome RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {"pipe failed", -1};
  pid_t pid = fork();
  if (pid < 0) return {"fork failed", -1};
  if (pid == 0) {
    close(fds[0]);
    std::string text = body();
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) _exit(3);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  ChildOutcome outcome;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) outcome.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

}  // namespace prefs_test
