#include "platform/win32/output_files_win32.h"

#include "platform/win32/handles_win32.h"
#include "platform/win32/system_message_win32.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

std::string LastError() { return SystemMessage(::GetLastError()); }

// Why an open handle is not a plain file to write into; nothing when it is.
std::optional<std::string> NotAPlainFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& facts) {
  if (::GetFileType(file) != FILE_TYPE_DISK) return std::string("not a regular file");
  if (!::GetFileInformationByHandle(file, &facts)) return LastError();
  if ((facts.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return std::string("a link (reparse point)");
  if ((facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::string("not a regular file");
  return std::nullopt;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

class AppendedHandle : public TraceSink {
 public:
  explicit AppendedHandle(UniqueFile file) : file_(std::move(file)) {}

  void WriteLine(std::string_view record) override {
    // One write a record (FILE_APPEND_DATA alone: each goes to the end), the
    // line built in a buffer kept from one record to the next.
    line_.assign(record);
    line_ += "\r\n";
    WriteAll(file_.Get(), line_);
  }

 private:
  UniqueFile file_;
  std::string line_;
};

}  // namespace

AppendedFile OutputFilesWin32::OpenAppended(const std::string& path) {
  UniqueFile file(::CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return {nullptr, 0, LastError()};
  BY_HANDLE_FILE_INFORMATION facts{};
  if (std::optional<std::string> why = NotAPlainFile(file.Get(), facts)) return {nullptr, 0, std::move(*why)};
  const std::uint64_t size = (static_cast<std::uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
  return {std::make_unique<AppendedHandle>(std::move(file)), size, {}};
}

PathKind OutputFilesWin32::KindOf(const std::string& path) const {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::kMissing : PathKind::kOther;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kOther;
}

std::optional<std::string> OutputFilesWin32::MakeFolder(const std::string& path) {
  if (!::CreateDirectoryA(path.c_str(), nullptr)) return LastError();
  return std::nullopt;
}

std::optional<std::string> OutputFilesWin32::WriteNewFile(const std::string& path, std::string_view bytes) {
  // CREATE_NEW fails on any name that exists, a link's included.
  UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return LastError();
  if (!WriteAll(file.Get(), bytes)) {
    std::string why = LastError();
    file.Reset();
    ::DeleteFileA(path.c_str());
    return why;
  }
  return std::nullopt;
}

std::optional<std::string> OutputFilesWin32::ReadFile(const std::string& path, std::size_t max_bytes) const {
  UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION facts{};
  if (NotAPlainFile(file.Get(), facts)) return std::nullopt;
  std::string bytes(max_bytes, '\0');
  std::size_t filled = 0;
  while (filled < max_bytes) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), bytes.data() + filled, static_cast<DWORD>(max_bytes - filled), &got, nullptr)) {
      return std::nullopt;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> OutputFilesWin32::Rename(const std::string& from, const std::string& to) {
  // MoveFileEx replaces a link at to with the file, never writes through it.
  if (!::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return LastError();
  return std::nullopt;
}

void OutputFilesWin32::Remove(const std::string& path) { ::DeleteFileA(path.c_str()); }

}  // namespace tunzo::win32
