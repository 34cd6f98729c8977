#include "check/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "check/plan_json.h"
#include "check/plan_text.h"
#include "check/script_check.h"
#include "core/printable_text.h"

#ifndef TUNZO_VERSION
#error "TUNZO_VERSION names the project's version"
#endif

namespace tunzo {
namespace {

// Writes text to standard output; when it cannot, says so on standard error
// and gives the exit code for it.
std::optional<int> WriteOrFail(CheckPlatform& platform, std::string_view program, std::string_view text) {
  const std::optional<std::string> failure = platform.Write(text);
  if (!failure) return std::nullopt;
  platform.WriteError(std::string(program) + ": cannot write to standard output: " + PrintableText(*failure) + "\n");
  return kExitOutputFailed;
}

int RunWhere(CheckPlatform& platform, std::string_view program, const CheckOptions& options) {
  const OriginReport origin = platform.Probe().UnattendedOrigin();
  std::string why_not;
  const std::unique_ptr<PointerWatch> watch = platform.WatchPointer(options.clicks, why_not);
  if (watch == nullptr) {
    platform.WriteError(PrintableText(why_not) + "\n");
    return 1;
  }
  if (const auto failed = WriteOrFail(platform, program, "client area at " + PointText(origin.client_origin) + ", " +
                                                             PrintableText(origin.how) + "; Ctrl-C ends\n")) {
    return *failed;
  }
  // On a terminal one line shows where the pointer is, written over itself
  // (CR, then erase to the line's end), and each press a line of its own
  // above it. A file or a pipe gets plain lines, one an event, with no
  // terminal control in them.
  const bool live = platform.OutputIsTerminal();
  while (const std::optional<PointerEvent> event = watch->Next()) {
    std::string text;
    if (!live) {
      text = event->kind == PointerEvent::Kind::kLeftPress ? WhereClickLine(event->screen, origin.client_origin)
                                                           : WhereLiveLine(event->screen, origin.client_origin);
      text += '\n';
    } else {
      if (event->kind == PointerEvent::Kind::kLeftPress) {
        text.append("\r\x1b[K").append(WhereClickLine(event->screen, origin.client_origin)).append("\n");
      }
      text.append("\r").append(WhereLiveLine(event->screen, origin.client_origin)).append("\x1b[K");
    }
    if (const auto failed = WriteOrFail(platform, program, text)) return *failed;
  }
  // The live line is ended, so that the shell's prompt starts a line.
  return live ? WriteOrFail(platform, program, "\n").value_or(0) : 0;
}

int RunCheck(CheckPlatform& platform, std::string_view program, const CheckOptions& options) {
  CheckProbe& probe = platform.Probe();
  const Plan plan = CheckScript(probe, ScriptPathFor(probe, options.path));
  if (const auto failed = WriteOrFail(platform, program, options.json ? PlanJson(plan) : PlanText(plan))) {
    return *failed;
  }
  return plan.error ? 1 : 0;
}

}  // namespace

std::optional<std::string> CheckPlatform::Write(std::string_view text) {
  errno = 0;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && written == text.size() && !std::ferror(stdout)) return std::nullopt;
  return errno != 0 ? std::string(std::strerror(errno)) : std::string("write error");
}

RecordPlatform* CheckPlatform::Recording(std::string& why_not) {
  why_not = "recording points is not available on this system";
  return nullptr;
}

int CheckPlatform::Schedule(std::string_view program, const CheckOptions&) {
  WriteError(std::string(program) + ": scheduling is not available on this system\n");
  return 1;
}

void CheckPlatform::WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

std::optional<CheckOptions> ParseCheckOptions(const std::vector<std::string>& arguments, std::string& error) {
  CheckOptions options;
  bool where = false, help = false, version = false, only_paths = false;
  bool record = false, schedule = false, unschedule = false;
  for (auto next = arguments.begin(); next != arguments.end(); ++next) {
    const std::string& argument = *next;
    if (only_paths || argument.empty() || argument[0] != '-' || argument == "-") {
      if (options.path) {
        error = "more than one script (or command) given";
        return std::nullopt;
      }
      options.path = argument;
    } else if (argument == "--") {
      only_paths = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--where") {
      where = true;
    } else if (argument == "--clicks") {
      options.clicks = true;
    } else if (argument == "--record") {
      record = true;
    } else if (argument == "--shell") {
      options.shell = true;
    } else if (argument == "--schedule") {
      if (std::next(next) == arguments.end()) {
        error = "--schedule needs a time of day, HH:MM";
        return std::nullopt;
      }
      options.schedule_at = ParseTimeOfDay(*++next);
      if (!options.schedule_at) {
        error = std::string("--schedule needs a time of day from 00:00 to 23:59, HH:MM, not ").append(Quoted(*next));
        return std::nullopt;
      }
      schedule = true;
    } else if (argument == "--unschedule") {
      unschedule = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "--shots") {
      options.schedule_shots = true;
    } else if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      error = "unknown option " + argument;
      return std::nullopt;
    }
  }
  if (help) options.mode = CheckOptions::Mode::kHelp;
  else if (version) options.mode = CheckOptions::Mode::kVersion;
  else if (where + record + schedule + unschedule > 1) {
    error = "--where, --record, --schedule and --unschedule go alone";
    return std::nullopt;
  } else if (where) options.mode = CheckOptions::Mode::kWhere;
  else if (record) options.mode = CheckOptions::Mode::kRecord;
  else if (schedule) options.mode = CheckOptions::Mode::kSchedule;
  else if (unschedule) options.mode = CheckOptions::Mode::kUnschedule;
  if ((options.force || options.schedule_shots) && options.mode != CheckOptions::Mode::kSchedule) {
    error = options.force ? "--force goes with --schedule" : "--shots goes with --schedule";
    return std::nullopt;
  }
  if ((options.mode == CheckOptions::Mode::kSchedule || options.mode == CheckOptions::Mode::kUnschedule) &&
      (options.json || options.path)) {
    error = "--schedule and --unschedule take no script and no --json: they schedule the current directory";
    return std::nullopt;
  }
  if (options.mode == CheckOptions::Mode::kRecord) {
    if (options.json) {
      error = "--record takes no --json";
      return std::nullopt;
    }
    options.command = std::move(options.path);
    options.path.reset();
    if (options.shell && !options.command) {
      error = "--shell needs a command: --record --shell 'COMMAND'";
      return std::nullopt;
    }
    if (options.command && !FitsOneScriptLine(*options.command)) {
      error = "the command holds a line end or a Ctrl-Z, which would end line 3 early and move every later line";
      return std::nullopt;
    }
  }
  if (options.mode == CheckOptions::Mode::kWhere && (options.json || options.path)) {
    error = "--where takes no script and no --json";
    return std::nullopt;
  }
  if (options.shell && options.mode != CheckOptions::Mode::kRecord) {
    error = "--shell goes with --record";
    return std::nullopt;
  }
  if (options.clicks && options.mode == CheckOptions::Mode::kCheck) {
    error = "--clicks goes with --where";
    return std::nullopt;
  }
  return options;
}

std::string CheckUsage(std::string_view program) {
  const std::string name(program);
  return "usage: " + name + " [--json] [PATH]\n"
         "       " + name + " --where [--clicks]\n"
         "       " + name + " --record [--shell] [COMMAND]\n"
         "       " + name + " --schedule HH:MM [--shots] [--force] | --unschedule\n"
         "       " + name + " --help | --version\n"
         "\n"
         "Reads a script (PATH: a script file, or a folder holding TUNZO2.CFG; by\n"
         "default TUNZO2.CFG in the current directory) as an unattended run reads it,\n"
         "acts on nothing, and prints what the run would do, step by step, with\n"
         "warnings and the error it would stop on.\n"
         "\n"
         "  --json      print the plan as one JSON document\n"
         "  --where     show the pointer's position live, as client point and screen\n"
         "              point (Ctrl-C ends)\n"
         "  --clicks    with --where: print a line for every left-button press\n"
         "  --record    perform TUNZO2.CFG in the current directory as a run would,\n"
         "              waits and launches included, but take each of the four clicks\n"
         "              from your own left click, then write the four points into the\n"
         "              file (no other byte changes; the old file is kept as\n"
         "              TUNZO2.CFG.bak). Escape or Ctrl-C at a click stops, nothing\n"
         "              written. With no TUNZO2.CFG, makes one that starts COMMAND,\n"
         "              waits 2 s, then clicks with 1 s between clicks. At a click,\n"
         "              Enter takes a place where no window stands now\n"
         "  --shell     with --record COMMAND: COMMAND is shell syntax (&&, >, quotes);\n"
         "              line 3 starts it through sh -c (Windows: cmd /s /c, and\n"
         "              COMMAND is the rest of the line as written), quoted for\n"
         "              you, and the exact text the shell gets is shown\n"
         "  --schedule  run TUNZO2.CFG of the current directory unattended every day\n"
         "              at HH:MM (Linux: a systemd user timer; Windows: a task of the\n"
         "              Task Scheduler); each run appends its trace to tunzo-trace.txt\n"
         "              in the folder; --shots keeps pictures of each click in its\n"
         "              tunzo-shots folder; --force replaces a schedule not made for\n"
         "              this folder (never a symbolic link such as a masked unit)\n"
         "  --unschedule  end the current directory's schedule\n"
         "  --help      print this text\n"
         "  --version   print the version\n"
         "\n"
         "Exit code: 0 the run would complete (--record: the points were written), 1 it\n"
         "would stop on an error, 2 bad usage, 3 the output could not be written;\n"
         "--record: 4 the file could not be read or written (it is as it was),\n"
         "5 stopped at a click; --schedule: 6 the units are in place but no user\n"
         "service manager answers, so nothing runs them yet.\n";
}

int CheckMain(CheckPlatform& platform, std::string_view program, const std::vector<std::string>& arguments) {
  std::string error;
  const std::optional<CheckOptions> options = ParseCheckOptions(arguments, error);
  if (!options) {
    platform.WriteError(std::string(program) + ": " + PrintableText(error) + "\n" + CheckUsage(program));
    return 2;
  }
  switch (options->mode) {
    case CheckOptions::Mode::kHelp:
      return WriteOrFail(platform, program, CheckUsage(program)).value_or(0);
    case CheckOptions::Mode::kVersion:
      return WriteOrFail(platform, program, std::string(program) + " " + TUNZO_VERSION + "\n").value_or(0);
    case CheckOptions::Mode::kWhere:
      return RunWhere(platform, program, *options);
    case CheckOptions::Mode::kRecord: {
      std::string why_not;
      RecordPlatform* recording = platform.Recording(why_not);
      if (recording == nullptr) {
        platform.WriteError(std::string(program) + ": " + PrintableText(why_not) + "\n");
        return 1;
      }
      std::optional<std::string> command = options->command;
      if (options->shell) {
        const std::optional<ShellLaunchLine> made = MakeShellLaunchLine(*command, recording->Shell(), why_not);
        if (!made) {
          platform.WriteError(std::string(program) + ": " + PrintableText(why_not) + "\n");
          return 2;
        }
        platform.Write(ShellLineText(*made, recording->Shell()));
        command = made->line;
      }
      return RecordPoints(platform, *recording, program, command);
    }
    case CheckOptions::Mode::kSchedule:
    case CheckOptions::Mode::kUnschedule:
      return platform.Schedule(program, *options);
    case CheckOptions::Mode::kCheck:
      break;
  }
  return RunCheck(platform, program, *options);
}

namespace {

std::string WhereLine(const char* what, ScreenPoint screen, ScreenPoint client_origin) {
  std::string line(what);
  line.append(": client ").append(PointText(ScreenToClient(screen, client_origin)));
  return line.append(", screen ").append(PointText(screen));
}

}  // namespace

std::string WhereLiveLine(ScreenPoint screen, ScreenPoint client_origin) {
  return WhereLine("pointer", screen, client_origin);
}

std::string WhereClickLine(ScreenPoint screen, ScreenPoint client_origin) {
  return WhereLine("click", screen, client_origin);
}

}  // namespace tunzo
