#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/rtl/Exceptions.h"

void (*kx::detail::atomic_write_before_rename)(const std::string&) = nullptr;

namespace {

String error_text(int AError) { return UTF8ToString(std::strerror(AError)); }

String absolute_name(const std::string& APath) {
  std::error_code error;
  auto path = std::filesystem::absolute(APath, error);
  return UTF8ToString(error ? APath : path.lexically_normal().string());
}

// Closes and removes the temporary file unless it was renamed.
struct temp_file {
  int Fd = -1;
  std::string Path;
  bool Kept = false;
  ~temp_file() {
    if (Fd >= 0) ::close(Fd);
    if (!Kept && !Path.empty()) ::unlink(Path.c_str());
  }
};

// Whether the file's contents are exactly AData.
bool holds(const std::string& APath, std::string_view AData) {
  int fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[16384];
  std::size_t done = 0;
  bool same = true;
  while (same) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && done == AData.size();
      break;
    }
    auto count = static_cast<std::size_t>(n);
    same = done + count <= AData.size() && std::memcmp(buffer, AData.data() + done, count) == 0;
    done += count;
  }
  ::close(fd);
  return same;
}

} // namespace

void AtomicWriteFile(const String& AFileName, std::string_view AData) {
  std::string target = StringToUTF8(AFileName);
  if (target.empty()) throw EFCreateError(u"Cannot create file \"\". " + error_text(ENOENT));
  // Writing through a symbolic link replaces the file it points to, not the link.
  std::error_code ignored;
  if (std::filesystem::is_symlink(target, ignored)) {
    auto resolved = std::filesystem::canonical(target, ignored);
    if (!ignored) target = resolved.string();
  }
  std::filesystem::path path(target);
  std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  std::string base = path.filename().string();

  struct stat old_info {};
  bool had_old = ::stat(target.c_str(), &old_info) == 0;
  // A file that may not be written keeps its contents, as it would if written in place: renaming
  // over it needs only the folder's permission. One with no write permission for anyone is
  // read-only even for the superuser.
  if (had_old) {
    // The reason as the system gives it: a read-only file system is not a matter of permission.
    const int refused = ::access(target.c_str(), W_OK) != 0 ? errno
                        : (old_info.st_mode & 0222) == 0    ? EACCES
                                                            : 0;
    if (refused != 0)
      throw EFCreateError(u"Cannot create file \"" + absolute_name(target) + u"\". " + error_text(refused));
  }
  // A file that already holds these bytes is left alone: rewriting it would cost two flushes to
  // the disk and change nothing.
  if (had_old && S_ISREG(old_info.st_mode) && static_cast<std::size_t>(old_info.st_size) == AData.size() &&
      holds(target, AData))
    return;

  static std::atomic<unsigned> counter{0};
  temp_file temp;
  for (int attempt = 0; attempt < 100 && temp.Fd < 0; ++attempt) {
    temp.Path =
        folder + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    temp.Fd = ::open(temp.Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temp.Fd < 0 && errno != EEXIST) break;
  }
  if (temp.Fd < 0) {
    int error = errno;
    temp.Path.clear();
    throw EFCreateError(u"Cannot create file \"" + absolute_name(target) + u"\". " + error_text(error));
  }
  if (had_old) ::fchmod(temp.Fd, old_info.st_mode & 07777);

  auto fail = [&](int AError) {
    throw EWriteError(u"Cannot write file \"" + absolute_name(target) + u"\". " + error_text(AError));
  };
  std::size_t done = 0;
  while (done < AData.size()) {
    ssize_t n = ::write(temp.Fd, AData.data() + done, AData.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(temp.Fd) != 0) fail(errno);
  if (::close(temp.Fd) != 0) {
    temp.Fd = -1;
    fail(errno);
  }
  temp.Fd = -1;
  if (kx::detail::atomic_write_before_rename) kx::detail::atomic_write_before_rename(temp.Path);
  if (::rename(temp.Path.c_str(), target.c_str()) != 0) fail(errno);
  temp.Kept = true;
  // The rename itself reaches the disk with the folder.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
