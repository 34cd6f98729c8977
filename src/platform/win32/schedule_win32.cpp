#include "platform/win32/schedule_win32.h"

#include <optional>
#include <string>
#include <vector>

#include "check/schedule_flow.h"
#include "check/task_xml.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/handles_win32.h"
#include "platform/win32/process_output_win32.h"

namespace tunzo::win32 {
namespace {

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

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
  const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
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
  const UniqueFile file(
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

class TaskScheduler : public JobScheduler {
 public:
  explicit TaskScheduler(CheckPlatform& platform) : platform_(platform) {}

  SchedulerKind Kind() const override { return SchedulerKind::kTaskScheduler; }
  FolderRules JoinRules() const override { return kWindowsPathRules; }
  std::string Folder() override { return platform_.Probe().CurrentDirectory(); }
  bool HasScript(std::string_view folder) override {
    return Exists(JoinedPath(folder, "TUNZO2.CFG", kWindowsPathRules));
  }

  std::string Program(std::string& why) override {
    char self[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program(self, length);
    program = program.substr(0, program.find_last_of("\\/") + 1) + "Tunzo.exe";
    if (length != 0 && length < MAX_PATH && Exists(program)) return program;
    why = "no Tunzo.exe beside this program (" + PrintableText(program) + ")";
    return {};
  }

  bool ReadJob(std::string_view, std::string_view name, std::vector<JobPart>& parts, std::string&) override {
    name_ = name;
    JobPart task{"the task " + name_, JobPart::State::kAbsent, {}};
    if (std::optional<std::string> existing = ExistingTask()) {
      task.state = JobPart::State::kRegular;
      task.text = std::move(*existing);
      replace_ = true;
    }
    parts = {task};
    return true;
  }

  bool MadeFor(std::string_view text, std::string_view folder) const override { return TaskMadeFor(text, folder); }

  bool Compose(const ScheduleRequest& request, std::string&) override {
    facts_ = {request.folder, request.program, request.at, request.shots};
    return true;
  }

  StepOutcome Verify() override { return {StepOutcome::Status::kUnavailable, {}}; }

  StepOutcome Install() override {
    // The pictures' folder is there before the first night.
    const std::string shots = JoinedPath(facts_.folder, kScheduledShotsName, kWindowsPathRules);
    if (facts_.shots && !::CreateDirectoryA(shots.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return {StepOutcome::Status::kFailed, "cannot make " + shots + "; nothing was changed"};
    }
    char temp_folder[MAX_PATH] = {}, temp[MAX_PATH] = {};
    if (::GetTempPathA(MAX_PATH, temp_folder) == 0 || ::GetTempFileNameA(temp_folder, "tnz", 0, temp) == 0 ||
        !WriteUtf16File(temp, TaskXml(facts_))) {
      return {StepOutcome::Status::kFailed, "cannot write the task file in the folder for temporary files"};
    }
    std::string command = "schtasks /create /tn " + name_ + " /xml \"" + temp + "\"";
    if (replace_) command.append(" /f");
    std::string output;
    const std::optional<unsigned long> created = RunCollectingOutput(command, output);
    ::DeleteFileA(temp);
    if (created != 0ul) return {StepOutcome::Status::kFailed, "schtasks could not create the task " + name_ + ": " + output};
    return {};
  }

  // The task as the scheduler keeps it, read back: a scheduler may store
  // less than it was given and still say it created the task.
  StepOutcome Activate() override {
    const std::optional<std::string> stored = ExistingTask();
    if (!stored) return {StepOutcome::Status::kFailed, "the scheduler shows no task " + name_};
    const std::vector<std::string> missing = TaskMissing(ReadStoredTask(*stored), facts_);
    if (missing.empty()) return {};
    std::string why("the stored task " + name_ + " lacks ");
    for (std::size_t i = 0; i < missing.size(); ++i) why.append(i == 0 ? "" : ", ").append(missing[i]);
    return {StepOutcome::Status::kFailed, why};
  }

  StepOutcome Deactivate() override { return {}; }

  StepOutcome Remove() override {
    std::string output;
    if (RunCollectingOutput("schtasks /delete /tn " + name_ + " /f", output) != 0ul) {
      return {StepOutcome::Status::kFailed, "schtasks could not delete the task " + name_ + ": " + output};
    }
    return {};
  }

  StepOutcome Forget() override { return {}; }

 private:
  // The task's definition, when a task of that name exists: asked of the
  // scheduler, else read from its folder of task files.
  std::optional<std::string> ExistingTask() {
    std::string output;
    if (RunCollectingOutput("schtasks /query /tn " + name_ + " /xml", output) == 0ul &&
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

  CheckPlatform& platform_;
  std::string name_;
  TaskFacts facts_;
  bool replace_ = false;
};

}  // namespace

int ScheduleTask(CheckPlatform& platform, std::string_view program, const CheckOptions& options) {
  TaskScheduler scheduler(platform);
  return RunSchedule(scheduler, platform, program, options);
}

}  // namespace tunzo::win32
