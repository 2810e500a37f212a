/*
 * Opens a path, checks through the open descriptor that it is a regular file, then appends 64 KiB
 * chunks to a string until read returns 0. An empty file gives an empty string.
 */
#include "engine/io/ReadWholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/io/OutputFile.h"

namespace engine {

Result<std::string> ReadWholeFile(const std::string& path) {
  errno = 0;
  auto fail = [&](int err) {
    return Result<std::string>::Fail("'" + path + "': cannot read: " + DescribeFileError(err));
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Saved before close can change it. If fstat itself failed, st is still zeroed, so folder is
    // false and the errno is reported.
    int err = errno;
    bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    if (folder) return fail(EISDIR);
    if (err == 0 || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
      return Result<std::string>::Fail("'" + path + "': cannot read: it is not a regular file");
    return fail(err);
  }
  std::string out;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return fail(err);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace engine
