#include "platform/win32/check_probe_win32.h"

#include "core/paths.h"
#include "core/start_failure.h"
#include "core/windows_device_name.h"
#include "core/windows_program_names.h"
#include "platform/win32/handles_win32.h"
#include "platform/win32/form_window_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/pointer_screen_win32.h"
#include "ui/form1_layout.h"

namespace tunzo::win32 {
namespace {

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ModuleFolder() {
  char path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  return FolderPart(std::string(path, length < sizeof path ? length : 0));
}

// A path as a program standing in cwd reaches it.
std::string AgainstCwd(const std::string& cwd, const std::string& path) {
  return AgainstDirectory(cwd, path, PathStyle::kWindows, &IsLeadByteOfSystemCodePage);
}

std::string FullPath(const std::string& cwd, const std::string& path) {
  const std::string joined = AgainstCwd(cwd, path);
  char full[MAX_PATH * 4];
  const DWORD length = ::GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full, length) : joined;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string SystemFolder(UINT (WINAPI *get)(LPSTR, UINT)) {
  char path[MAX_PATH * 4];
  const UINT length = get(path, sizeof path);
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

// The folders a bare program name is looked up in, in order.
std::vector<std::string> SearchFolders(const std::string& cwd) {
  const std::string windows = SystemFolder(&::GetWindowsDirectoryA);
  std::vector<std::string> folders{ModuleFolder(), cwd, SystemFolder(&::GetSystemDirectoryA), windows + "\\System",
                                   windows};
  char path[32767];
  const DWORD length = ::GetEnvironmentVariableA("PATH", path, sizeof path);
  const std::string variable(path, length < sizeof path ? length : 0);
  std::size_t start = 0;
  while (start < variable.size()) {
    const std::size_t end = std::min(variable.find(';', start), variable.size());
    if (end > start) folders.push_back(variable.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> Find(const std::string& cwd, const std::string& file) {
  if (file.find_first_of("\\/:") != std::string::npos) {
    const std::string full = FullPath(cwd, file);
    return IsFile(full) ? std::optional<std::string>(full) : std::nullopt;
  }
  for (const std::string& folder : SearchFolders(cwd)) {
    if (folder.empty()) continue;
    const std::string full = FullPath(cwd, JoinedPath(folder, file, kWindowsPathRules));
    if (IsFile(full)) return full;
  }
  return std::nullopt;
}

// The first bytes of a file: enough for a PE image's header offset and
// the signature it points at.
std::string FileHead(const std::string& path) {
  const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string head(4096, '\0');
  DWORD count = 0;
  if (!::ReadFile(file.Get(), head.data(), static_cast<DWORD>(head.size()), &count, nullptr)) return {};
  head.resize(count);
  return head;
}

// WinExec's search from the folder a run stands in.
class SearchFrom : public WindowsProgramSearch {
 public:
  explicit SearchFrom(const std::string& cwd) : cwd_(cwd) {}
  std::optional<WindowsProgramFile> Find(std::string_view name) const override {
    // A name a path of MAX_PATH characters cannot hold leads to no file:
    // this also keeps the thousands of names of a long line cheap.
    if (name.size() >= MAX_PATH) return std::nullopt;
    // A device (con.txt is the console in any folder) is named, never
    // looked at: reading the console or a port can wait for ever.
    if (IsWindowsDeviceName(name)) {
      // Named as written, in the folder the run stands in: the system's
      // full path of a device is the device's own (\\.\CON).
      return WindowsProgramFile{AgainstCwd(cwd_, std::string(name)), WindowsProgramFile::Kind::kDevice};
    }
    const std::optional<std::string> path = tunzo::win32::Find(cwd_, std::string(name));
    if (!path) return std::nullopt;
    return WindowsProgramFile{*path, WindowsFileKind(*path, FileHead(*path))};
  }

 private:
  const std::string& cwd_;
};

// The command line's length in characters of the system's code page.
std::size_t CharacterCount(const std::string& text) {
  if (text.empty()) return 0;
  const int count = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  return count > 0 ? static_cast<std::size_t>(count) : text.size();
}

}  // namespace

std::unique_ptr<ByteSource> CheckProbeWin32::OpenScript(const std::string& path) { return desktop_.OpenScriptFile(path); }

bool CheckProbeWin32::IsFolder(const std::string& path) const {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CheckProbeWin32::Join(const std::string& folder, const std::string& name) const {
  return JoinedPath(folder, name, kWindowsPathRules);
}

FolderRules CheckProbeWin32::LaunchFolderRules() const { return desktop_.LaunchFolderRules(); }

std::string CheckProbeWin32::CurrentDirectory() const {
  std::string path = ReadCurrentDirectory();
  return path.empty() ? std::string(".") : path;
}

std::optional<std::string> CheckProbeWin32::EnterFolder(const std::string& cwd, const std::string& folder) const {
  std::string full = FullPath(cwd, folder);
  if (!IsFolder(full)) return std::nullopt;
  if (full.size() > 3 && full.back() == '\\') full.pop_back();
  return full;
}

ProgramReport CheckProbeWin32::FindProgram(const std::string& cwd, const std::string& command_line) const {
  ProgramReport report;
  report.program = command_line;
  report.command_line = command_line;
  const WinExecForecast forecast = ForeseeWinExec(command_line, CharacterCount(command_line), SearchFrom(cwd));
  report.path = forecast.path;
  if (forecast.result > 31) {
    report.result = ProgramReport::Result::kStarts;
  } else {
    report.result = ProgramReport::Result::kCannotStart;
    // What WinExec would make of a device is not foreseen: the checker says
    // what it is instead.
    report.reason = forecast.kind == WindowsProgramFile::Kind::kDevice ? forecast.path + " is a device (not opened)"
                                                                       : WinExecStartReason(forecast.result);
  }
  return report;
}

OriginReport CheckProbeWin32::UnattendedOrigin() {
  if (origin_) return *origin_;
  const FormLayout& layout = Form1Layout();
  const FormWindowWin32 window(instance_, layout);
  origin_ = OriginReport{window.ClientOrigin(), "the main window made hidden at (" + std::to_string(layout.left) + ", " +
                                                    std::to_string(layout.top) + ") as a run makes it"};
  return *origin_;
}

std::optional<ScreenRect> CheckProbeWin32::Screen() const {
  return ReadPointerScreen();
}

namespace {

std::string ObjectName(HANDLE object) {
  char name[256] = {};
  DWORD needed = 0;
  if (object == nullptr || !::GetUserObjectInformationA(object, UOI_NAME, name, sizeof name - 1, &needed)) return "?";
  return name;
}

}  // namespace

std::string CheckProbeWin32::DisplayName() const {
  std::string text("desktop ");
  text.append(ObjectName(::GetProcessWindowStation())).append("\\");
  return text.append(ObjectName(::GetThreadDesktop(::GetCurrentThreadId())));
}

std::optional<std::string> CheckProbeWin32::GuardSetting() const {
  char value[16] = {};
  const DWORD length = ::GetEnvironmentVariableA(kGuardVariable, value, sizeof value);
  if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  // A value too long for the buffer is not "0", which is all that counts.
  return length < sizeof value ? std::string(value, length) : std::string("(long)");
}

}  // namespace tunzo::win32
