#include "platform/x11/schedule_systemd.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "check/systemd_units.h"
#include "core/printable_text.h"
#include "platform/x11/program_path_posix.h"
#include "platform/x11/script_store_posix.h"

extern char** environ;

namespace tunzo {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Runs a program found on PATH with its standard output and error
// collected; its exit status, or -1 when it could not be started.
int RunCollecting(const std::vector<std::string>& arguments, std::string& output,
                  const std::vector<std::string>& extra_environment = {}) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : extra_environment) envp.push_back(const_cast<char*>(entry.c_str()));
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (failed != 0) {
    close(pipe_ends[0]);
    return -1;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

// The first line of a file; nothing when it does not exist.
std::optional<std::string> FirstLine(ScriptStore& store, const std::string& path, bool& unreadable) {
  std::string error;
  const std::optional<ScriptStore::Content> content = store.Read(path, error);
  unreadable = !content;
  if (!content || !content->exists) return std::nullopt;
  return content->bytes.substr(0, content->bytes.find('\n'));
}

class Scheduler {
 public:
  Scheduler(CheckPlatform& platform, std::string_view program) : platform_(platform), me_(program) {}

  int Run(const CheckOptions& options) {
    const std::string folder = platform_.Probe().CurrentDirectory();
    if (folder.empty() || HasControlByte(folder)) {
      return Fail("the current directory cannot be named in a unit file: " + PrintableText(folder));
    }
    const std::optional<std::string> config = Variable("XDG_CONFIG_HOME");
    const std::optional<std::string> home = Variable("HOME");
    if (!config && !home) return Fail("neither XDG_CONFIG_HOME nor HOME is set: no folder for user units");
    units_ = config ? *config + "/systemd/user" : *home + "/.config/systemd/user";
    name_ = JobUnitName(folder);
    service_ = units_ + "/" + name_ + ".service";
    timer_ = units_ + "/" + name_ + ".timer";

    // Our own units for this folder may be replaced; another's only when told.
    const std::string mark = JobUnitMark(folder);
    for (const std::string* unit : {&service_, &timer_}) {
      bool unreadable = false;
      const std::optional<std::string> first = FirstLine(store_, *unit, unreadable);
      if (unreadable) return Fail("cannot read " + PrintableText(*unit));
      if (!first || *first == mark) continue;
      if (options.mode == CheckOptions::Mode::kSchedule && options.force) continue;
      std::string why = PrintableText(*unit);
      why.append(" was not made for this folder (its first line: ").append(Quoted(*first)).append(")");
      if (options.mode == CheckOptions::Mode::kSchedule) why.append("; --force replaces it");
      return Fail(why + "; it is as it was");
    }
    return options.mode == CheckOptions::Mode::kSchedule ? Schedule(folder, *options.schedule_at) : Unschedule();
  }

 private:
  static std::string Quoted(std::string_view text) {
    std::string quoted("\"");
    return quoted.append(PrintableText(text)).append("\"");
  }

  int Fail(const std::string& why) {
    platform_.WriteError(me_ + ": " + why + "\n");
    return 1;
  }
  void Say(const std::string& text) { platform_.Write(text); }

  int Schedule(const std::string& folder, TimeOfDay at) {
    JobUnitFacts facts;
    facts.folder = folder;
    facts.at = at;
    const std::optional<std::string> display = Variable("DISPLAY");
    if (!display) return Fail("DISPLAY is not set: a scheduled run would not know which desktop to click on");
    facts.display = *display;
    facts.xauthority = Variable("XAUTHORITY");
    if (HasControlByte(facts.display) || (facts.xauthority && HasControlByte(*facts.xauthority))) {
      return Fail("DISPLAY or XAUTHORITY holds a control character");
    }
    const std::string here = ProgramPath();
    facts.program = here.substr(0, here.rfind('/') + 1) + "tunzo";
    if (here.empty() || !IsExecutable(facts.program)) {
      return Fail("no tunzo program beside this one (" + PrintableText(facts.program) + ")");
    }
    std::string script = folder;
    if (script.back() != '/') script.push_back('/');
    script.append("TUNZO2.CFG");
    if (access(script.c_str(), F_OK) != 0) return Fail("no TUNZO2.CFG in " + PrintableText(folder));

    const std::string service = JobServiceText(facts);
    const std::string timer = JobTimerText(facts);
    if (!MakeFolders(units_)) return Fail("cannot make " + PrintableText(units_) + ": " + std::strerror(errno));
    if (const int verified = Verify(service, timer); verified != 0) return verified;

    std::string error;
    for (const auto& [path, text] : {std::pair{&service_, &service}, std::pair{&timer_, &timer}}) {
      if (!store_.Replace(*path, *text, std::nullopt, {}, error)) return Fail(PrintableText(error));
    }
    Say("scheduled " + PrintableText(folder) + " daily at " + TimeOfDayText(at) + ": " + PrintableText(service_) +
        " and " + name_ + ".timer\n");
    const std::vector<std::vector<std::string>> steps{
        {"systemctl", "--user", "daemon-reload"},
        {"systemctl", "--user", "enable", "--now", name_ + ".timer"},
    };
    if (!Manage(steps)) return 0;
    Say("the timer is on. Check it:  systemctl --user list-timers " + name_ + ".timer\n" +
        "its runs' output:          journalctl --user -u " + name_ + ".service\n" +
        "run it now:                systemctl --user start " + name_ + ".service\n" +
        "end the schedule:          " + me_ + " --unschedule (in " + PrintableText(folder) + ")\n");
    return 0;
  }

  int Unschedule() {
    if (access(service_.c_str(), F_OK) != 0 && access(timer_.c_str(), F_OK) != 0) {
      Say("nothing is scheduled for this folder (no " + name_ + ".timer in " + PrintableText(units_) + ")\n");
      return 0;
    }
    // Stopped and disabled first, while the manager still knows the timer.
    const bool live = ManagerAnswers();
    if (live) RunSteps({{"systemctl", "--user", "disable", "--now", name_ + ".timer"}});
    std::string wanted = units_ + "/timers.target.wants/" + name_ + ".timer";
    for (const std::string* unit : {&wanted, &timer_, &service_}) {
      if (unlink(unit->c_str()) != 0 && errno != ENOENT) {
        return Fail("cannot remove " + PrintableText(*unit) + ": " + std::strerror(errno));
      }
    }
    Say("unscheduled: removed " + name_ + ".service and " + name_ + ".timer from " + PrintableText(units_) + "\n");
    const std::vector<std::vector<std::string>> forget{
        {"systemctl", "--user", "stop", name_ + ".timer"},
        {"systemctl", "--user", "daemon-reload"},
    };
    if (live) {
      RunSteps({forget.back()});
    } else {
      SayCommands(forget);
    }
    return 0;
  }

  bool ManagerAnswers() {
    std::string output;
    return RunCollecting({"systemctl", "--user", "show-environment"}, output) == 0;
  }

  void SayCommands(const std::vector<std::vector<std::string>>& steps) {
    Say("no user service manager answers here; in your session run:\n");
    for (const auto& step : steps) Say("  " + Joined(step) + "\n");
  }

  // Runs systemctl steps in order; false (said why) at the first that fails.
  bool RunSteps(const std::vector<std::vector<std::string>>& steps) {
    for (const auto& step : steps) {
      std::string output;
      if (RunCollecting(step, output) != 0) {
        platform_.WriteError(me_ + ": " + Joined(step) + " failed: " + PrintableText(output) + "\n");
        return false;
      }
    }
    return true;
  }

  // Runs the systemctl steps when a user service manager answers; else
  // prints them for the person to run in their session. True when run.
  bool Manage(const std::vector<std::vector<std::string>>& steps) {
    if (ManagerAnswers()) return RunSteps(steps);
    SayCommands(steps);
    return false;
  }

  // Checks the units with systemd-analyze, where it is installed, in a
  // folder of their own before they are put in place.
  int Verify(const std::string& service, const std::string& timer) {
    std::string trial = units_ + "/.tunzo-verify-XXXXXX";
    if (mkdtemp(trial.data()) == nullptr) return Fail("cannot make a folder in " + PrintableText(units_));
    const std::string trial_service = trial + "/" + name_ + ".service";
    const std::string trial_timer = trial + "/" + name_ + ".timer";
    std::string error, output;
    int result = 0;
    if (store_.Replace(trial_service, service, std::nullopt, {}, error) &&
        store_.Replace(trial_timer, timer, std::nullopt, {}, error)) {
      // Without a runtime folder systemd-analyze --user cannot start: it
      // gets the trial folder then.
      std::vector<std::string> environment;
      if (!Variable("XDG_RUNTIME_DIR")) environment.push_back("XDG_RUNTIME_DIR=" + trial);
      const int verified = RunCollecting({"systemd-analyze", "--user", "verify", trial_service, trial_timer}, output,
                                         environment);
      if (verified > 0) {
        result = Fail("systemd-analyze does not accept the units; nothing was changed:\n" + PrintableText(output));
      } else if (verified == 0) {
        Say("systemd-analyze --user verify accepts the units\n");
      }
    } else {
      result = Fail(PrintableText(error));
    }
    unlink(trial_service.c_str());
    unlink(trial_timer.c_str());
    rmdir(trial.c_str());
    return result;
  }

  static std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text.append(text.empty() ? "" : " ").append(word);
    return text;
  }

  CheckPlatform& platform_;
  std::string me_;
  ScriptStorePosix store_;
  std::string units_, name_, service_, timer_;
};

}  // namespace

int ScheduleSystemd(CheckPlatform& platform, std::string_view program, const CheckOptions& options) {
  return Scheduler(platform, program).Run(options);
}

}  // namespace tunzo
