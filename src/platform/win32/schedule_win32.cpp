#include "platform/win32/schedule_win32.h"

#include <optional>
#include <string>
#include <vector>

#include "check/systemd_units.h"
#include "check/task_xml.h"
#include "core/printable_text.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

constexpr DWORD kPollMs = 50;

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs a command line with its standard output and error collected; its
// exit code, or nothing when it could not be started. The pipe is read
// while the program runs, and no longer once it has ended: a service it
// started may hold the pipe open long after.
std::optional<DWORD> RunCollecting(std::string command_line, std::string& output) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) return std::nullopt;
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
  ::CloseHandle(write_end);
  if (!started) {
    ::CloseHandle(read_end);
    return std::nullopt;
  }
  auto drain = [&] {
    DWORD available = 0;
    while (::PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      char buffer[4096];
      DWORD got = 0;
      if (!::ReadFile(read_end, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) ||
          got == 0) {
        break;
      }
      output.append(buffer, got);
    }
  };
  while (::WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT) drain();
  drain();
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(read_end);
  return code;
}

std::string Narrow(const std::wstring& wide) {
  const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                           nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  }
  return text;
}

// A task file's text. The scheduler keeps UTF-16 with its byte-order mark;
// some keep UTF-8.
std::optional<std::string> ReadTaskFile(const std::string& path) {
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  ::CloseHandle(file);
  std::wstring wide;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    wide.resize((bytes.size() - 2) / 2);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                     (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    }
  } else {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    if (length > 0) {
      ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
    }
  }
  return Narrow(wide);
}

bool WriteUtf16File(const std::string& path, const std::string& text) {
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  std::string bytes("\xFF\xFE");
  for (const wchar_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  ::CloseHandle(file);
  return ok;
}

class TaskScheduler {
 public:
  TaskScheduler(CheckPlatform& platform, std::string_view program) : platform_(platform), me_(program) {}

  int Run(const CheckOptions& options) {
    folder_ = platform_.Probe().CurrentDirectory();
    if (folder_.empty() || HasControlByte(folder_)) return Fail("the current directory cannot be named in a task");
    std::string slashed = folder_;
    for (char& c : slashed) c = c == '\\' ? '/' : c;
    name_ = JobUnitName(slashed);

    // Ours for this folder may be replaced; another's only when told.
    const std::optional<std::string> existing = ExistingTask();
    const bool ours = existing && existing->find(XmlEscaped(TaskMark(folder_)) + "<") != std::string::npos;
    const bool schedule = options.mode == CheckOptions::Mode::kSchedule;
    if (existing && !ours && !(schedule && options.force)) {
      std::string why("a task ");
      why.append(name_).append(" exists that was not made for this folder");
      if (schedule) why.append("; --force replaces it");
      return Fail(why.append("; it is as it was"));
    }
    if (!schedule) return Unschedule(existing.has_value());
    return Schedule(*options.schedule_at, existing.has_value());
  }

 private:
  int Fail(std::string why) {
    platform_.WriteError(me_ + ": " + why.append("\n"));
    return 1;
  }
  void Say(std::string text) { platform_.Write(text.append("\n")); }

  // The task's definition, when a task of that name exists: asked of the
  // scheduler, else read from its folder of task files.
  std::optional<std::string> ExistingTask() {
    std::string output;
    if (RunCollecting("schtasks /query /tn " + name_ + " /xml", output) == DWORD{0} &&
        output.find("<Task") != std::string::npos) {
      return output;
    }
    char windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    // A 32-bit program on 64-bit Windows sees System32 through the file
    // system's redirection (SysWOW64), where no task is kept; Sysnative
    // names the real folder.
    BOOL redirected = FALSE;
    const bool wow64 = ::IsWow64Process(::GetCurrentProcess(), &redirected) != FALSE && redirected != FALSE;
    return ReadTaskFile(std::string(windows) + (wow64 ? "\\Sysnative" : "\\System32") + "\\Tasks\\" + name_);
  }

  int Schedule(TimeOfDay at, bool replace) {
    if (!Exists(folder_ + "\\TUNZO2.CFG")) return Fail("no TUNZO2.CFG in " + PrintableText(folder_));
    char self[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program(self, length);
    program = program.substr(0, program.find_last_of("\\/") + 1) + "Tunzo.exe";
    if (length == 0 || length >= MAX_PATH || !Exists(program)) {
      return Fail("no Tunzo.exe beside this program (" + PrintableText(program) + ")");
    }
    char temp_folder[MAX_PATH] = {}, temp[MAX_PATH] = {};
    if (::GetTempPathA(MAX_PATH, temp_folder) == 0 || ::GetTempFileNameA(temp_folder, "tnz", 0, temp) == 0 ||
        !WriteUtf16File(temp, TaskXml({folder_, program, at}))) {
      return Fail("cannot write the task file in the folder for temporary files");
    }
    std::string command = "schtasks /create /tn " + name_ + " /xml \"" + temp + "\"";
    if (replace) command.append(" /f");
    std::string output;
    const std::optional<DWORD> created = RunCollecting(command, output);
    ::DeleteFileA(temp);
    if (created != DWORD{0}) {
      return Fail("schtasks could not create the task " + name_ + ": " + PrintableText(output));
    }
    Say("scheduled " + PrintableText(folder_) + " daily at " + TimeOfDayText(at) + " while you are logged on: task " +
        name_ + " runs " + PrintableText(program) + " /O there, its errors appended to tunzo.log");
    Say("check it:  schtasks /query /tn " + name_ + " /v");
    Say("run it:    schtasks /run /tn " + name_);
    Say("end it:    " + me_ + " --unschedule (in this folder)");
    return 0;
  }

  int Unschedule(bool exists) {
    if (!exists) {
      Say("nothing is scheduled for this folder (no task " + name_ + ")");
      return 0;
    }
    std::string output;
    if (RunCollecting("schtasks /delete /tn " + name_ + " /f", output) != DWORD{0}) {
      return Fail("schtasks could not delete the task " + name_ + ": " + PrintableText(output));
    }
    Say("unscheduled: the task " + name_ + " is deleted");
    return 0;
  }

  CheckPlatform& platform_;
  std::string me_;
  std::string folder_, name_;
};

}  // namespace

int ScheduleTask(CheckPlatform& platform, std::string_view program, const CheckOptions& options) {
  return TaskScheduler(platform, program).Run(options);
}

}  // namespace tunzo::win32
