#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

/// An exclusive advisory lock (flock) on a small file that records the holder's pid.
/// Internal to the settings store. Two FileLock objects on one path conflict even inside one process;
/// the kernel drops the lock when the holder dies. The lock file is never removed: unlinking it would let
/// a later opener lock a new file while an earlier one still holds the old one.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  /// Result of a failed Acquire when the lock is held by someone else.
  static constexpr int kHolderUnknown = -1;

  /// Takes the lock without waiting. When it is held elsewhere, returns false and sets `holderPid`
  /// (kHolderUnknown if the file names none); other failures return false with `error` set.
  bool Acquire(const std::string& path, int& holderPid, std::string& error);
  /// Releases the lock; no-op when not held.
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  int ownerPid_ = 0;  ///< a forked child closes its copy without unlocking the parent's lock
};

}  // namespace engine
