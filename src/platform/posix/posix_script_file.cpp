#include "platform/posix/posix_script_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/errors.h"
#include "core/posix_io_codes.h"

namespace tunzo {
namespace {

[[noreturn]] void RaiseFromErrno(int error_number) {
  const IoFailure failure = IoFailureFromErrno(error_number);
  RaiseInOutError(failure.code, failure.message);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);  // also releases the lock
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

class PosixScriptFile : public ByteSource {
 public:
  explicit PosixScriptFile(int fd) : fd_(fd) {}

  std::size_t Read(std::span<char> buffer) override {
    while (true) {
      const ssize_t count = read(fd_.get(), buffer.data(), buffer.size());
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) RaiseFromErrno(errno);
    }
  }

 private:
  FileDescriptor fd_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenSharedForReading(const std::string& name) {
  // Without O_NONBLOCK a named pipe that no program writes to would block
  // the open for ever; with it, such a pipe reads as an empty file.
  int fd;
  do {
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseFromErrno(errno);
  auto file = std::make_unique<PosixScriptFile>(fd);

  // A folder opens for reading here but not on Windows: refuse it the same
  // way. Devices are refused too: one like /dev/zero never ends its line.
  struct stat status{};
  if (fstat(fd, &status) == 0) {
    if (S_ISDIR(status.st_mode)) RaiseFromErrno(EISDIR);
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) RaiseFromErrno(EACCES);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  // Writers that lock the file exclusively are kept out while the run holds
  // it; a file system without locks is read all the same.
  if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    RaiseInOutError(kSharingViolationCode);
  }
  return file;
}

}  // namespace tunzo
