#include "platform/posix/script_store_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Who a file belongs to and how it may be used.
struct Ownership {
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool keep_owner;  // false for a new file: it is the writer's own
};

// The new file given the old one's owner and group where the system lets
// this user (root may give a file to anyone, a user only to a group of
// their own); note says what could not be kept.
void GiveOwner(int fd, const Ownership& ownership, std::string& note) {
  if (!ownership.keep_owner) return;
  struct stat now {};
  if (fstat(fd, &now) != 0 || (now.st_uid == ownership.owner && now.st_gid == ownership.group)) return;
  if (fchown(fd, ownership.owner, ownership.group) == 0) return;
  const int why = errno;
  const bool group_kept = fchown(fd, static_cast<uid_t>(-1), ownership.group) == 0;
  if (fstat(fd, &now) != 0) return;
  std::string text;
  if (now.st_uid != ownership.owner) text.append("its owner ").append(std::to_string(ownership.owner));
  if (!group_kept && now.st_gid != ownership.group) {
    text.append(text.empty() ? "its group " : " and its group ").append(std::to_string(ownership.group));
  }
  if (text.empty()) return;
  note = text.append(" could not be kept (").append(std::strerror(why)).append("): it now belongs to user ");
  note.append(std::to_string(now.st_uid)).append(", group ").append(std::to_string(now.st_gid));
}

// A new file beside path holding bytes with the ownership given, synced;
// its name, or nothing with error set (and no file left).
std::optional<std::string> WriteBeside(const std::string& path, std::string_view bytes, const Ownership& ownership,
                                       std::string& error, std::string& note) {
  std::string name = path + ".new-XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Why("cannot make a new file in the folder of", path);
    return std::nullopt;
  }
  name.assign(pattern.data());
  bool written = WriteAll(fd, bytes);
  // The owner before the mode: a change of owner clears set-id bits.
  if (written) GiveOwner(fd, ownership, note);
  written = written && fchmod(fd, ownership.mode) == 0 && fsync(fd) == 0;
  if (!written) {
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

ScriptStore::Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return ScriptStore::Kind::kRegular;
  if (S_ISDIR(mode)) return ScriptStore::Kind::kFolder;
  if (S_ISFIFO(mode)) return ScriptStore::Kind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return ScriptStore::Kind::kDevice;
  return ScriptStore::Kind::kOther;
}

// The mode a new file gets here: everyone may read and write, less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<ScriptStore::Content> ScriptStorePosix::Read(const std::string& path, std::string& error) {
  // Without waiting: a FIFO opens at once and is then refused unread.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return Content{};
    error = std::strerror(errno);
    return std::nullopt;
  }
  Content content{true, {}};
  struct stat facts {};
  if (fstat(fd, &facts) != 0) {
    error = std::strerror(errno);
    close(fd);
    return std::nullopt;
  }
  content.kind = KindOf(facts.st_mode);
  content.hard_links = facts.st_nlink;
  if (content.kind != Kind::kRegular) {
    close(fd);
    return content;
  }
  // One byte past the bound tells a file that is too large, also one that
  // grows while it is read.
  char buffer[64 * 1024];
  while (content.bytes.size() <= kMaxScriptFileBytes) {
    const std::size_t room = std::min(sizeof buffer, kMaxScriptFileBytes + 1 - content.bytes.size());
    const ssize_t got = read(fd, buffer, room);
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
  if (content.bytes.size() > kMaxScriptFileBytes) {
    content.too_large = true;
    content.bytes.clear();
    content.bytes.shrink_to_fit();
  }
  return content;
}

bool ScriptStorePosix::Replace(const std::string& path, std::string_view bytes,
                               const std::optional<std::string>& backup_path, std::string_view backup_bytes,
                               std::string& error, std::string& note) {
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
  const Ownership ownership = existed ? Ownership{old.st_uid, old.st_gid, static_cast<mode_t>(old.st_mode & 07777), true}
                                      : Ownership{0, 0, NewFileMode(), false};
  // The new file first: when it cannot be written, nothing else is touched.
  const std::optional<std::string> fresh = WriteBeside(target, bytes, ownership, error, note);
  if (!fresh) return false;
  if (backup_path) {
    std::string backup_note;  // the same as the file's own
    const std::optional<std::string> backup = WriteBeside(*backup_path, backup_bytes, ownership, error, backup_note);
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
