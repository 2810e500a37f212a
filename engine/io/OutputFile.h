#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// A file the program writes: created (or emptied) without following a final symbolic link, every
/// write checked. The first failed write is kept; later writes are dropped, so it is reported once.
class OutputFile {
 public:
  enum class Mode { Truncate, Append };

  OutputFile() = default;
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Opens `path` for writing; `what` names the output in messages ("event log", "screenshot").
  static Result<OutputFile> Open(const std::string& path, std::string_view what, Mode mode = Mode::Truncate);

  /// Writes all of `bytes`. Fails (once, then stays failed) with the path and the reason.
  Status Write(std::string_view bytes);
  /// Closes the file; a failure to close is a failed write too.
  Status Close();

  bool isOpen() const { return fd_ >= 0; }
  /// True while no write has failed.
  bool ok() const { return error_.empty(); }
  /// The first failure, empty while none.
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string what_;
  std::string error_;
};

/// Writes `bytes` as the whole of `path`. A regular file (or a new one) is replaced through a temporary
/// file beside it, so a failed write leaves the old file and no temporary; any other existing file (a
/// device, a pipe) is written in place; a symbolic link is refused.
Status WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view what);

/// Why writing `path` would be unsafe or pointless: empty, a folder, a symbolic link (which outputs
/// never follow). Succeeds for a missing file in an existing folder.
Status CheckOutputPath(const std::string& path, std::string_view what);

/// The reason for a failed write or open, in words a player understands ("the disk is full").
std::string DescribeFileError(int err);

}  // namespace engine
