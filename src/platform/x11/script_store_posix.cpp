#include "platform/x11/script_store_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tunzo {
namespace {

std::string Why(const char* doing, const std::string& path) {
  std::string text(doing);
  return text.append(" ").append(path).append(": ").append(std::strerror(errno));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entries made durable: a rename is on the disk once its
// folder is synced.
void SyncFolder(const std::string& path) {
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

// A new file beside path holding bytes with mode, synced; its name, or
// nothing with error set (and no file left).
std::optional<std::string> WriteBeside(const std::string& path, std::string_view bytes, mode_t mode,
                                       std::string& error) {
  std::string name = path + ".new-XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Why("cannot make a new file in the folder of", path);
    return std::nullopt;
  }
  name.assign(pattern.data());
  if (!WriteAll(fd, bytes) || fchmod(fd, mode) != 0 || fsync(fd) != 0) {
    error = Why("cannot write", name);
    close(fd);
    unlink(name.c_str());
    return std::nullopt;
  }
  if (close(fd) != 0) {
    error = Why("cannot write", name);
    unlink(name.c_str());
    return std::nullopt;
  }
  return name;
}

// The mode a new file gets here: everyone may read and write, less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<ScriptStore::Content> ScriptStorePosix::Read(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Content{};
    error = std::strerror(errno);
    return std::nullopt;
  }
  Content content{true, {}};
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return content;
}

bool ScriptStorePosix::Replace(const std::string& path, std::string_view bytes,
                               const std::optional<std::string>& backup_path, std::string_view backup_bytes,
                               std::string& error) {
  struct stat old {};
  const bool existed = stat(path.c_str(), &old) == 0;
  // A script reached through a symbolic link is replaced where it lies; the
  // link stays a link.
  std::string target = path;
  if (existed) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const mode_t mode = existed ? (old.st_mode & 07777) : NewFileMode();
  // The new file first: when it cannot be written, nothing else is touched.
  const std::optional<std::string> fresh = WriteBeside(target, bytes, mode, error);
  if (!fresh) return false;
  if (backup_path) {
    const std::optional<std::string> backup = WriteBeside(*backup_path, backup_bytes, mode, error);
    if (!backup || rename(backup->c_str(), backup_path->c_str()) != 0) {
      if (backup) {
        error = Why("cannot keep the previous version as", *backup_path);
        unlink(backup->c_str());
      }
      unlink(fresh->c_str());
      return false;
    }
  }
  // A file that did not exist is only made, never put over one that
  // appeared meanwhile.
  const bool placed = existed ? rename(fresh->c_str(), target.c_str()) == 0 : link(fresh->c_str(), path.c_str()) == 0;
  if (!placed) {
    error = Why(existed ? "cannot rename the new file over" : "cannot make", target);
    unlink(fresh->c_str());
    return false;
  }
  if (!existed) unlink(fresh->c_str());
  SyncFolder(target);
  return true;
}

}  // namespace tunzo
