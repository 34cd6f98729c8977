#include "platform/win32/trace_file_win32.h"

#include "platform/win32/handles_win32.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

class AppendedFile : public TraceSink {
 public:
  explicit AppendedFile(UniqueFile file) : file_(std::move(file)) {}

  void WriteLine(std::string_view record) override {
    std::string line(record);
    line += "\r\n";
    DWORD written = 0;
    // FILE_APPEND_DATA alone: every write goes to the file's end.
    ::WriteFile(file_.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }

 private:
  UniqueFile file_;
};

std::string ObjectName(HANDLE object) {
  char name[256] = {};
  DWORD needed = 0;
  if (!::GetUserObjectInformationA(object, UOI_NAME, name, sizeof name - 1, &needed)) return {};
  return name;
}

}  // namespace

std::unique_ptr<TraceSink> OpenTraceFile(const std::string& path) {
  UniqueFile file(::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  return std::make_unique<AppendedFile>(std::move(file));
}

std::string DesktopName() {
  std::string name = ObjectName(::GetProcessWindowStation());
  name += '\\';
  name += ObjectName(::GetThreadDesktop(::GetCurrentThreadId()));
  return name;
}

}  // namespace tunzo::win32
