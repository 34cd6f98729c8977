#include "platform/win32/script_store_win32.h"

#include <algorithm>

#include "platform/win32/system_message_win32.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

std::string Why(const char* doing, const std::string& path) {
  const DWORD code = ::GetLastError();
  std::string text(doing);
  return text.append(" ").append(path).append(": ").append(SystemMessage(code));
}

// A new file beside path holding bytes, flushed to the disk; its name, or
// nothing with error set (and no file left).
std::optional<std::string> WriteBeside(const std::string& path, std::string_view bytes, std::string& error) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = path + ".new-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
    const HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      error = Why("cannot make a new file in the folder of", path);
      return std::nullopt;
    }
    bool written = true;
    for (std::string_view rest = bytes; written && !rest.empty();) {
      DWORD count = 0;
      written = ::WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &count, nullptr) && count > 0;
      rest.remove_prefix(count);
    }
    written = written && ::FlushFileBuffers(file);
    if (!written) error = Why("cannot write", name);
    ::CloseHandle(file);
    if (written) return name;
    ::DeleteFileA(name.c_str());
    return std::nullopt;
  }
  error = std::string("cannot make a new file in the folder of ").append(path);
  return std::nullopt;
}

}  // namespace

std::optional<ScriptStore::Content> ScriptStoreWin32::Read(const std::string& path, std::string& error) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, to be named as one.
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return Content{};
    error = SystemMessage(code);
    return std::nullopt;
  }
  Content content{true, {}};
  BY_HANDLE_FILE_INFORMATION facts{};
  const DWORD type = ::GetFileType(file);
  if (type == FILE_TYPE_PIPE) {
    content.kind = Kind::kFifo;
  } else if (type != FILE_TYPE_DISK) {
    content.kind = Kind::kDevice;
  } else if (::GetFileInformationByHandle(file, &facts)) {
    if (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) content.kind = Kind::kFolder;
    content.hard_links = facts.nNumberOfLinks == 0 ? 1 : facts.nNumberOfLinks;
  }
  if (content.kind != Kind::kRegular) {
    ::CloseHandle(file);
    return content;
  }
  // One byte past the bound tells a file that is too large.
  char buffer[64 * 1024];
  while (content.bytes.size() <= kMaxScriptFileBytes) {
    const DWORD room = static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, kMaxScriptFileBytes + 1 - content.bytes.size()));
    DWORD got = 0;
    if (!::ReadFile(file, buffer, room, &got, nullptr)) {
      error = SystemMessage(::GetLastError());
      ::CloseHandle(file);
      return std::nullopt;
    }
    if (got == 0) break;
    content.bytes.append(buffer, got);
  }
  ::CloseHandle(file);
  if (content.bytes.size() > kMaxScriptFileBytes) {
    content.too_large = true;
    content.bytes.clear();
    content.bytes.shrink_to_fit();
  }
  return content;
}

bool ScriptStoreWin32::Replace(const std::string& path, std::string_view bytes,
                               const std::optional<std::string>& backup_path, std::string_view backup_bytes,
                               std::string& error, std::string&) {
  // The new file takes the folder's inherited permissions and this user as
  // its owner, as any file saved here does; nothing is noted.
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  // The new file first: when it cannot be written, nothing else is touched.
  const std::optional<std::string> fresh = WriteBeside(path, bytes, error);
  if (!fresh) return false;
  if (existed) ::SetFileAttributesA(fresh->c_str(), attributes);  // hidden, archive... as before
  if (backup_path) {
    const std::optional<std::string> backup = WriteBeside(*backup_path, backup_bytes, error);
    if (!backup ||
        !::MoveFileExA(backup->c_str(), backup_path->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      if (backup) {
        error = Why("cannot keep the previous version as", *backup_path);
        ::DeleteFileA(backup->c_str());
      }
      ::DeleteFileA(fresh->c_str());
      return false;
    }
  }
  // A file that did not exist is only made, never put over one that
  // appeared meanwhile.
  const DWORD how = MOVEFILE_WRITE_THROUGH | (existed ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!::MoveFileExA(fresh->c_str(), path.c_str(), how)) {
    error = Why(existed ? "cannot rename the new file over" : "cannot make", path);
    ::DeleteFileA(fresh->c_str());
    return false;
  }
  return true;
}

}  // namespace tunzo::win32
