// Reads the event-log source "Tunzo" as Event Viewer does: its registration
// under the Application log, and the text that a message file makes of
// event 1 with one insertion string.
//
// Usage: event_message key
//          prints "EventMessageFile=VALUE" (environment variables expanded)
//          and "TypesSupported=N", one a line; exit code 1 when the source
//          is not registered.
//        event_message format MODULE TEXT
//          prints what message 1 of MODULE's message table makes of TEXT,
//          exactly (UTF-8); exit code 1 when MODULE or its message is
//          missing.
#include "helper_util.h"

#include <iostream>
#include <vector>

namespace {

const wchar_t kSourceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Tunzo";

std::wstring Wide(const char* text) {
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        nullptr);
  return text;
}

int PrintKey() {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSourceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    std::cerr << "the source is not registered\n";
    return 1;
  }
  // RRF_RT_REG_EXPAND_SZ alone: a plain string here would be a fault too.
  wchar_t file[MAX_PATH * 2] = {};
  DWORD size = sizeof file;
  const LSTATUS file_status =
      ::RegGetValueW(key, nullptr, L"EventMessageFile", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, file, &size);
  wchar_t expanded[MAX_PATH * 2] = {};
  ::ExpandEnvironmentStringsW(file, expanded, MAX_PATH * 2);
  DWORD types = 0;
  size = sizeof types;
  const LSTATUS types_status =
      ::RegGetValueW(key, nullptr, L"TypesSupported", RRF_RT_REG_DWORD, nullptr, &types, &size);
  ::RegCloseKey(key);
  std::cout << "EventMessageFile=" << (file_status == ERROR_SUCCESS ? Utf8(expanded) : "(missing)") << "\n";
  std::cout << "TypesSupported=" << (types_status == ERROR_SUCCESS ? std::to_string(types) : "(missing)") << "\n";
  return 0;
}

int PrintMessage(const char* module_path, const char* text) {
  HMODULE module = ::LoadLibraryExW(Wide(module_path).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    std::cerr << "cannot load " << module_path << " (error " << ::GetLastError() << ")\n";
    return 1;
  }
  const std::wstring insertion = Wide(text);
  std::vector<DWORD_PTR> arguments{reinterpret_cast<DWORD_PTR>(insertion.c_str())};
  wchar_t* message = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY, module, 1, 0,
      reinterpret_cast<wchar_t*>(&message), 0, reinterpret_cast<va_list*>(arguments.data()));
  const DWORD error = ::GetLastError();
  ::FreeLibrary(module);
  if (length == 0) {
    std::cerr << "no message 1 in " << module_path << " (error " << error << ")\n";
    return 1;
  }
  helper::BinaryStandardOutput();
  std::cout << Utf8(std::wstring(message, length));
  ::LocalFree(message);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "key" && argc == 2) return PrintKey();
  if (mode == "format" && argc == 4) return PrintMessage(argv[2], argv[3]);
  std::cerr << "usage: event_message key | event_message format MODULE TEXT\n";
  return 2;
}
