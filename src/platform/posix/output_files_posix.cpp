#include "platform/posix/output_files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tunzo {
namespace {

// Owns one open file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }
  int Release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

std::string SystemWords() { return std::strerror(errno); }

// Writes all of bytes; false when the system stops taking them (a full disk).
bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

class AppendedDescriptor : public TraceSink {
 public:
  explicit AppendedDescriptor(int descriptor) : descriptor_(descriptor) {}

  void WriteLine(std::string_view record) override {
    // The record and its line end in one call: with O_APPEND, runs that
    // share the file never cut into one another's lines.
    iovec parts[2] = {{const_cast<char*>(record.data()), record.size()}, {const_cast<char*>("\n"), 1}};
    const ssize_t written = writev(descriptor_.get(), parts, 2);
    if (written >= 0 && static_cast<std::size_t>(written) < record.size() + 1) {
      // Cut short (a nearly full disk): the rest as it goes, or not at all.
      const std::size_t done = static_cast<std::size_t>(written);
      if (done < record.size()) WriteAll(descriptor_.get(), record.substr(done));
      WriteAll(descriptor_.get(), "\n");
    }
  }

 private:
  Descriptor descriptor_;
};

}  // namespace

AppendedFile OutputFilesPosix::OpenAppended(const std::string& path) {
  // O_NONBLOCK: a FIFO at the name would otherwise hold the run until a
  // reader came; O_NOFOLLOW: a link at the name is refused (ELOOP).
  Descriptor file(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                       0600));
  if (!file) {
    if (errno == ELOOP) return {nullptr, 0, "a symbolic link"};
    // What O_NONBLOCK gives for a FIFO (or socket) nobody reads.
    if (errno == ENXIO) return {nullptr, 0, "not a regular file"};
    return {nullptr, 0, SystemWords()};
  }
  struct stat facts {};
  if (fstat(file.get(), &facts) != 0) return {nullptr, 0, SystemWords()};
  if (!S_ISREG(facts.st_mode)) return {nullptr, 0, "not a regular file"};
  // Writes to a regular file never block; the flag is dropped all the same.
  fcntl(file.get(), F_SETFL, O_APPEND);
  return {std::make_unique<AppendedDescriptor>(file.Release()), static_cast<std::uint64_t>(facts.st_size), {}};
}

PathKind OutputFilesPosix::KindOf(const std::string& path) const {
  struct stat facts {};
  if (stat(path.c_str(), &facts) == 0) return S_ISDIR(facts.st_mode) ? PathKind::kFolder : PathKind::kOther;
  // A link whose target is missing still holds the name.
  if (errno == ENOENT && lstat(path.c_str(), &facts) != 0) return PathKind::kMissing;
  return PathKind::kOther;
}

std::optional<std::string> OutputFilesPosix::MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) return SystemWords();
  return std::nullopt;
}

std::optional<std::string> OutputFilesPosix::WriteNewFile(const std::string& path, std::string_view bytes) {
  Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600));
  if (!file) return SystemWords();
  if (!WriteAll(file.get(), bytes)) {
    std::string why = errno != 0 ? SystemWords() : std::string("the file was cut short");
    unlink(path.c_str());
    return why;
  }
  return std::nullopt;
}

std::optional<std::string> OutputFilesPosix::ReadFile(const std::string& path, std::size_t max_bytes) const {
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
  if (!file) return std::nullopt;
  struct stat facts {};
  if (fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
  std::string bytes(max_bytes, '\0');
  std::size_t filled = 0;
  while (filled < max_bytes) {
    const ssize_t got = read(file.get(), bytes.data() + filled, max_bytes - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> OutputFilesPosix::Rename(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return SystemWords();
  return std::nullopt;
}

void OutputFilesPosix::Remove(const std::string& path) { unlink(path.c_str()); }

}  // namespace tunzo
