#include "platform/x11/schedule_systemd.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "check/schedule_flow.h"
#include "check/systemd_units.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "platform/posix/process_output_posix.h"
#include "platform/posix/program_path_posix.h"

namespace tunzo {
namespace {

// No unit a person or this tool wrote is larger; a bigger file is not read.
constexpr std::size_t kUnitSizeLimit = 1 << 20;

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string SystemWords(const std::string& what, const std::string& path) {
  return what + " " + PrintableText(path) + ": " + std::strerror(errno);
}

// A file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool IsExecutable(const std::string& path) {
  struct stat facts {};
  return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// A unit as it is at path, its own name looked at, never a link's target:
// a link (a masked unit) or a special file is not opened at all.
JobPart ReadUnit(const std::string& path) {
  JobPart part{path, JobPart::State::kAbsent, {}};
  struct stat facts {};
  if (lstat(path.c_str(), &facts) != 0) {
    if (errno == ENOENT) return part;
    return {path, JobPart::State::kUnreadable, std::strerror(errno)};
  }
  if (!S_ISREG(facts.st_mode)) return {path, JobPart::State::kNotRegular, {}};
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0 || fstat(file.Get(), &facts) != 0) return {path, JobPart::State::kUnreadable, std::strerror(errno)};
  if (!S_ISREG(facts.st_mode)) return {path, JobPart::State::kNotRegular, {}};
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {path, JobPart::State::kUnreadable, std::strerror(errno)};
    if (got == 0) break;
    part.text.append(buffer, static_cast<std::size_t>(got));
    if (part.text.size() > kUnitSizeLimit) return {path, JobPart::State::kUnreadable, "larger than any unit"};
  }
  part.state = JobPart::State::kRegular;
  return part;
}

// Writes text to a new file in path's folder and renames it over path: a
// rename replaces a link at path, it never writes through one. What stands
// at path must be a regular file or nothing, looked at again just before.
bool WriteUnit(const std::string& path, const std::string& text, std::string& why) {
  std::string fresh = path.substr(0, path.rfind('/') + 1) + "." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
  const Descriptor file(mkostemp(fresh.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    why = SystemWords("cannot make a new file beside", path);
    return false;
  }
  const bool written = fchmod(file.Get(), 0644) == 0 &&
                       write(file.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       fsync(file.Get()) == 0;
  if (!written) {
    why = SystemWords("cannot write", fresh);
    unlink(fresh.c_str());
    return false;
  }
  struct stat facts {};
  if (lstat(path.c_str(), &facts) == 0 && !S_ISREG(facts.st_mode)) {
    why = PrintableText(path) + " is no longer a regular file; nothing was written through it";
    unlink(fresh.c_str());
    return false;
  }
  if (rename(fresh.c_str(), path.c_str()) != 0) {
    why = SystemWords("cannot put the new file in place of", path);
    unlink(fresh.c_str());
    return false;
  }
  return true;
}

// A new file, made here and nowhere else (never an existing one).
bool WriteNewFile(const std::string& path, const std::string& text) {
  const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  return file.Get() >= 0 && write(file.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// A folder and all it holds, links removed as links.
void RemoveTree(const std::string& path) { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text.append(text.empty() ? "" : " ").append(word);
  return text;
}

class SystemdScheduler : public JobScheduler {
 public:
  explicit SystemdScheduler(CheckPlatform& platform) : platform_(platform) {}

  SchedulerKind Kind() const override { return SchedulerKind::kSystemdUser; }
  FolderRules JoinRules() const override { return kPosixFolderRules; }
  std::string Folder() override { return platform_.Probe().CurrentDirectory(); }

  bool HasScript(std::string_view folder) override {
    return access(JoinedPath(folder, "TUNZO2.CFG", kPosixFolderRules).c_str(), F_OK) == 0;
  }

  std::string Program(std::string& why) override {
    const std::string here = ProgramPath();
    const std::string program = here.substr(0, here.rfind('/') + 1) + "tunzo";
    if (!here.empty() && IsExecutable(program)) return program;
    why = "no tunzo program beside this one (" + PrintableText(program) + ")";
    return {};
  }

  bool ReadJob(std::string_view, std::string_view name, std::vector<JobPart>& parts, std::string& why) override {
    const std::optional<std::string> config = Variable("XDG_CONFIG_HOME");
    const std::optional<std::string> home = Variable("HOME");
    if (!config && !home) {
      why = "neither XDG_CONFIG_HOME nor HOME is set: no folder for user units";
      return false;
    }
    units_ = config ? *config + "/systemd/user" : *home + "/.config/systemd/user";
    name_ = name;
    service_ = units_ + "/" + name_ + ".service";
    timer_ = units_ + "/" + name_ + ".timer";
    parts = {ReadUnit(service_), ReadUnit(timer_)};
    return true;
  }

  bool MadeFor(std::string_view text, std::string_view folder) const override { return UnitMadeFor(text, folder); }

  bool Compose(const ScheduleRequest& request, std::string& why) override {
    facts_ = {request.folder, request.program, {}, Variable("XAUTHORITY"), request.at, request.shots};
    const std::optional<std::string> display = Variable("DISPLAY");
    if (!display) {
      why = "DISPLAY is not set: a scheduled run would not know which desktop to click on";
      return false;
    }
    facts_.display = *display;
    if (HasControlByte(facts_.display) || (facts_.xauthority && HasControlByte(*facts_.xauthority))) {
      why = "DISPLAY or XAUTHORITY holds a control character";
      return false;
    }
    if (const std::optional<std::string> problem = SystemdPathProblem(request.folder)) {
      why = "the folder " + PrintableText(request.folder) + " cannot be written exactly in a unit file: " + *problem +
            "; rename it, or schedule a folder whose name has none of that";
      return false;
    }
    service_text_ = JobServiceText(facts_);
    timer_text_ = JobTimerText(facts_);
    return true;
  }

  // The units in a folder of their own, made for this and removed with all
  // that systemd-analyze leaves there, before they are put in place.
  StepOutcome Verify() override {
    const std::string temporary = Variable("TMPDIR").value_or("/tmp");
    std::string trial = temporary + "/tunzo-verify-XXXXXX";
    if (mkdtemp(trial.data()) == nullptr) return {StepOutcome::Status::kFailed, SystemWords("cannot make", trial)};
    const std::string trial_service = trial + "/" + name_ + ".service";
    const std::string trial_timer = trial + "/" + name_ + ".timer";
    StepOutcome outcome;
    if (!WriteNewFile(trial_service, service_text_) || !WriteNewFile(trial_timer, timer_text_)) {
      outcome = {StepOutcome::Status::kFailed, SystemWords("cannot write in", trial)};
    } else {
      // Without a runtime folder systemd-analyze --user cannot start: it
      // gets one inside the trial folder then.
      std::vector<std::string> environment;
      const std::string runtime = trial + "/runtime";
      if (!Variable("XDG_RUNTIME_DIR") && mkdir(runtime.c_str(), 0700) == 0) {
        environment.push_back("XDG_RUNTIME_DIR=" + runtime);
      }
      std::string output;
      const int verified = RunCollectingOutput({"systemd-analyze", "--user", "verify", trial_service, trial_timer},
                                               output, environment);
      if (verified > 0) outcome = {StepOutcome::Status::kFailed, output};
      if (verified < 0) outcome = {StepOutcome::Status::kUnavailable, {}};
    }
    RemoveTree(trial);
    return outcome;
  }

  StepOutcome Install() override {
    if (!MakeFolders(units_)) return {StepOutcome::Status::kFailed, SystemWords("cannot make", units_)};
    // The pictures' folder is there before the first night, private: the
    // pictures show what was on the screen.
    const std::string shots = JobShotsPath(facts_.folder);
    if (facts_.shots && mkdir(shots.c_str(), 0700) != 0 && errno != EEXIST) {
      return {StepOutcome::Status::kFailed, SystemWords("cannot make", shots) + "; nothing was changed"};
    }
    std::string why;
    if (!WriteUnit(service_, service_text_, why)) return {StepOutcome::Status::kFailed, why + "; nothing was changed"};
    if (!WriteUnit(timer_, timer_text_, why)) {
      return {StepOutcome::Status::kFailed, why + "; the service is written, the timer is as it was"};
    }
    return {};
  }

  StepOutcome Activate() override {
    if (!ManagerAnswers()) return {StepOutcome::Status::kUnavailable, JobCrontabLine(facts_)};
    return RunSteps({{"systemctl", "--user", "daemon-reload"},
                     {"systemctl", "--user", "enable", "--now", name_ + ".timer"}});
  }

  StepOutcome Deactivate() override {
    live_ = ManagerAnswers();
    if (!live_) return {StepOutcome::Status::kUnavailable, {}};
    return RunSteps({{"systemctl", "--user", "disable", "--now", name_ + ".timer"}});
  }

  StepOutcome Remove() override {
    std::string wanted = units_ + "/timers.target.wants/" + name_ + ".timer";
    for (const std::string* unit : {&wanted, &timer_, &service_}) {
      if (unlink(unit->c_str()) != 0 && errno != ENOENT) {
        return {StepOutcome::Status::kFailed, SystemWords("cannot remove", *unit)};
      }
    }
    return {};
  }

  StepOutcome Forget() override {
    if (!live_) return {StepOutcome::Status::kUnavailable, {}};
    return RunSteps({{"systemctl", "--user", "daemon-reload"}});
  }

 private:
  static bool ManagerAnswers() {
    std::string output;
    return RunCollectingOutput({"systemctl", "--user", "show-environment"}, output) == 0;
  }

  // Runs systemctl steps in order, up to the first that fails.
  static StepOutcome RunSteps(const std::vector<std::vector<std::string>>& steps) {
    for (const auto& step : steps) {
      std::string output;
      if (RunCollectingOutput(step, output) != 0) return {StepOutcome::Status::kFailed, Joined(step) + " failed: " + output};
    }
    return {};
  }

  CheckPlatform& platform_;
  std::string units_, name_, service_, timer_;
  JobUnitFacts facts_;
  std::string service_text_, timer_text_;
  bool live_ = false;
};

}  // namespace

int ScheduleSystemd(CheckPlatform& platform, std::string_view program, const CheckOptions& options) {
  SystemdScheduler scheduler(platform);
  return RunSchedule(scheduler, platform, program, options);
}

}  // namespace tunzo
