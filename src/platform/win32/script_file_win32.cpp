#include "platform/win32/script_file_win32.h"

#include "platform/win32/windows_api.h"

#include <algorithm>

#include "core/errors.h"
#include "core/windows_device_name.h"
#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {
namespace {

// The system's error code is the I/O error's code as it stands.
[[noreturn]] void RaiseLastError() { RaiseInOutError(static_cast<int>(::GetLastError())); }

class Win32File : public ByteSource {
 public:
  explicit Win32File(UniqueFile file) : file_(std::move(file)) {}

  std::size_t Read(std::span<char> buffer) override {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
    DWORD count = 0;
    if (!::ReadFile(file_.Get(), buffer.data(), wanted, &count, nullptr)) RaiseLastError();
    return count;
  }

 private:
  UniqueFile file_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) {
  // A device (CON, COM1, con.txt in any folder) is refused unopened, as a
  // file that cannot be read: reading the console or a port can wait for
  // ever. Whatever else opens but is no file on a disk (a pipe) is refused
  // once it is open.
  if (IsWindowsDeviceName(name)) RaiseInOutError(ERROR_ACCESS_DENIED);
  UniqueFile file(::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) RaiseLastError();
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) RaiseInOutError(ERROR_ACCESS_DENIED);
  return std::make_unique<Win32File>(std::move(file));
}

}  // namespace tunzo::win32
