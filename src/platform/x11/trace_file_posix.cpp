#include "platform/x11/trace_file_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tunzo {
namespace {

class AppendedFile : public TraceSink {
 public:
  explicit AppendedFile(int descriptor) : descriptor_(descriptor) {}
  ~AppendedFile() override { close(descriptor_); }
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  void WriteLine(std::string_view record) override {
    std::string line(record);
    line += '\n';
    std::string_view left = line;
    while (!left.empty()) {
      const ssize_t written = write(descriptor_, left.data(), left.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;  // a full disk: the run goes on
      left.remove_prefix(static_cast<std::size_t>(written));
    }
  }

 private:
  const int descriptor_;
};

}  // namespace

std::unique_ptr<TraceSink> OpenTraceFile(const std::string& path) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (descriptor < 0) return nullptr;
  return std::make_unique<AppendedFile>(descriptor);
}

}  // namespace tunzo
