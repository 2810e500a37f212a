/*
 * Takes and drops a non-blocking flock on a file and leaves the holder's pid in it for others to
 * read. The descriptor doubles as the state: it is stored only once the lock is won, and -1 means
 * not held. Destruction, move assignment and a new Acquire all go through Release first.
 */
#include "engine/prefs/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Reads from offset 0 whatever the file position; the spare last byte keeps the text terminated
// for strtol. An empty file or a non-positive number counts as unknown.
int ReadPid(int fd) {
  char buf[32] = {};
  ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return FileLock::kHolderUnknown;
  char* end = nullptr;
  long pid = std::strtol(buf, &end, 10);
  if (end == buf || pid <= 0) return FileLock::kHolderUnknown;
  return static_cast<int>(pid);
}

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), ownerPid_(std::exchange(other.ownerPid_, 0)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    ownerPid_ = std::exchange(other.ownerPid_, 0);
  }
  return *this;
}

// A lock already held is given up even if the new attempt fails. On contention `error` stays
// untouched, so callers should pass it in empty.
bool FileLock::Acquire(const std::string& path, int& holderPid, std::string& error) {
  Release();
  holderPid = 0;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open lock file '" + path + "': " + std::strerror(errno);
    return false;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved at once, because later calls such as close may overwrite errno.
    int err = errno;
    if (err == EWOULDBLOCK) {
      holderPid = ReadPid(fd);
    } else {
      error = "cannot lock '" + path + "': " + std::strerror(err);
    }
    close(fd);
    return false;
  }
  // The pid is only for the message another opener shows; failing to write it is harmless.
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t n = pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  ownerPid_ = getpid();
  return true;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // flock belongs to the open file, which a forked child shares: only the process that locked unlocks.
  if (getpid() == ownerPid_) flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

}  // namespace engine
