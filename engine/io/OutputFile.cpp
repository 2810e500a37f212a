/*
 * Wraps a POSIX file descriptor and turns failed opens, writes and closes into readable messages.
 * Open hands out an OutputFile, Write stores the first error in it, and Close returns that stored
 * error or its own. WriteWholeFile runs CheckOutputPath first, then either writes a non-regular
 * file in place through an OutputFile or fills a temporary file and renames it over the target.
 */
#include "engine/io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// For "log file" and "a.txt" this gives "log file 'a.txt': ", and the caller appends the reason.
std::string Prefix(std::string_view what, const std::string& path) {
  return std::string(what) + " " + Quoted(path) + ": ";
}

// Loops over short writes and interruptions; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  // If write takes 100 of 300 bytes, remove_prefix leaves 200 for the next pass. Empty input makes
  // no call and returns 0.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A zero return sets no errno and makes no progress, so it becomes EIO rather than an endless
    // loop.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

constexpr const char* kLinkRefused = "it is a symbolic link (outputs are never written through links)";

// lstat examines the link itself, where stat would follow it. A failed lstat counts as "not a
// link".
bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// "out.txt" gives ".", "/out.txt" gives "/" and "logs/out.txt" gives "logs".
std::string Folder(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string DescribeFileError(int err) {
  switch (err) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EFBIG:
      return "the file size limit was reached";
    case ELOOP:
      return "the symbolic links loop or chain too deep";
    case EISDIR:
      return "it is a folder";
    default:
      return std::strerror(err);
  }
}

// A close error is lost here; callers that need it must call Close first.
OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so only one object ever closes the descriptor.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      what_(std::move(other.what_)),
      error_(std::move(other.error_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    what_ = std::move(other.what_);
    error_ = std::move(other.error_);
  }
  return *this;
}

Result<OutputFile> OutputFile::Open(const std::string& path, std::string_view what, Mode mode) {
  if (path.empty()) return Result<OutputFile>::Fail(std::string(what) + ": the file name is empty");
  // O_NOFOLLOW lets the open itself refuse a final link, leaving no gap between a check and the
  // open.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    int err = errno;
    // ELOOP can also come from looping links among the parent folders, so IsLink picks the right
    // message.
    if (err == ELOOP && IsLink(path)) return Result<OutputFile>::Fail(Prefix(what, path) + kLinkRefused);
    return Result<OutputFile>::Fail(Prefix(what, path) +
                                    "cannot open for writing: " + DescribeFileError(err));
  }
  OutputFile file;
  file.fd_ = fd;
  file.path_ = path;
  file.what_ = what;
  return file;
}

Status OutputFile::Write(std::string_view bytes) {
  // After a failure nothing more reaches the file, so its contents never resume after a gap.
  if (!error_.empty()) return Status::Fail(error_);
  if (fd_ < 0) return Status::Fail(Prefix(what_, path_) + "not open");
  if (int err = WriteAll(fd_, bytes)) {
    error_ = Prefix(what_, path_) + "cannot write: " + DescribeFileError(err);
    return Status::Fail(error_);
  }
  return {};
}

Status OutputFile::Close() {
  if (fd_ < 0) return error_.empty() ? Status{} : Status::Fail(error_);
  // Some file systems report a full disk only when the file is closed.
  int rc = ::close(fd_);
  int err = errno;
  // Cleared even when close fails, so neither the destructor nor a second Close can close a number
  // the system has since reused.
  fd_ = -1;
  if (rc != 0 && err != EINTR && error_.empty())
    error_ = Prefix(what_, path_) + "cannot write: " + DescribeFileError(err);
  return error_.empty() ? Status{} : Status::Fail(error_);
}

Status CheckOutputPath(const std::string& path, std::string_view what) {
  if (path.empty()) return Status::Fail(std::string(what) + ": the file name is empty");
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return Status::Fail(Prefix(what, path) + kLinkRefused);
    if (S_ISDIR(st.st_mode)) return Status::Fail(Prefix(what, path) + DescribeFileError(EISDIR));
    return {};
  }
  // ENOENT is also what a missing parent folder gives, so the folder is checked separately below.
  // That check uses stat, so a link to a folder is accepted.
  if (errno != ENOENT) return Status::Fail(Prefix(what, path) + DescribeFileError(errno));
  struct stat folder {};
  if (::stat(Folder(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    return Status::Fail(Prefix(what, path) + "its folder " + Quoted(Folder(path)) + " does not exist");
  }
  return {};
}

Status WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view what) {
  if (Status s = CheckOutputPath(path, what); !s) return s;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // Renaming over a device or a pipe would replace the node itself.
    auto file = OutputFile::Open(path, what);
    if (!file) return Status::Fail(file.error());
    if (Status s = file.value().Write(bytes); !s) return s;
    return file.value().Close();
  }
  std::string temp = path + ".XXXXXX";
  // The temporary file sits in the target's folder, which keeps both on one file system as rename
  // requires.
  int fd = ::mkstemp(temp.data());
  if (fd < 0)
    return Status::Fail(Prefix(what, path) + "cannot create a temporary file: " + DescribeFileError(errno));
  int err = WriteAll(fd, bytes);
  // mkstemp creates the file readable by its owner only, so the usual 0644 mode is set before it
  // takes the target's name.
  if (err == 0 && ::fchmod(fd, 0644) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  // Runs only if every earlier step succeeded, so until then the target keeps its old contents.
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Status::Fail(Prefix(what, path) + "cannot write: " + DescribeFileError(err));
  }
  return {};
}

}  // namespace engine
