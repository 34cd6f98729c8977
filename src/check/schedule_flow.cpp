/*
 * Schedules or unschedules the daily job of one folder through a JobScheduler, backed by systemd
 * user units or a task scheduler. Run settles the folder and the job's name, reads the parts that
 * exist and refuses those it may not touch, before Schedule or Unschedule changes anything.
 * Schedule composes, verifies, installs and activates; Unschedule deactivates, removes and
 * forgets. A failed step ends the sequence through Fail with exit code 1, while a missing service
 * manager is answered with instructions instead.
 */
#include "check/schedule_flow.h"

#include "check/check_command.h"
#include "check/plan_text.h"
#include "check/systemd_units.h"
#include "core/paths.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

bool IsNameChar(char c) {
  // Plain ASCII ranges, independent of the locale: each byte of a UTF-8 letter such as é fails the
  // test and becomes its own underscore in JobName.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

class ScheduleRun {
 public:
  ScheduleRun(JobScheduler& scheduler, CheckPlatform& platform, std::string_view program)
      : scheduler_(scheduler), platform_(platform), me_(program) {}

  int Run(const CheckOptions& options) {
    const bool schedule = options.mode == CheckOptions::Mode::kSchedule;
    folder_ = scheduler_.Folder();
    // Checked before the folder goes into a name, a job or a message that spans one line.
    if (folder_.empty() || HasControlByte(folder_)) {
      return Fail("the current directory cannot be named in a " + std::string(Job()) + ": " + PrintableText(folder_));
    }
    // JobName cuts at '/' only, so C:\jobs\daily has to become C:/jobs/daily to give tunzo-daily.
    // Under systemd a backslash is an ordinary character of a folder name and stays. folder_
    // itself is not altered.
    name_ = JobName(Kind() == SchedulerKind::kTaskScheduler ? Slashed(folder_) : folder_);
    std::vector<JobPart> parts;
    std::string why;
    if (!scheduler_.ReadJob(folder_, name_, parts, why)) return Fail(why);
    // Set even when that part is absent, because the messages after an installation name it.
    if (!parts.empty()) where_ = parts.front().name;

    // Our own job for this folder may be replaced; another's only when told,
    // and nothing that is not a plain file, whatever is told.
    bool any = false;
    for (const JobPart& part : parts) {
      switch (part.state) {
        // This continue moves on to the next part, while the break for kRegular only leaves the
        // switch and reaches the ownership test below.
        case JobPart::State::kAbsent: continue;
        case JobPart::State::kUnreadable:
          return Fail("cannot read " + PrintableText(part.name) + ": " + PrintableText(part.text));
        // The force flag only changes the wording here; the part is refused either way.
        case JobPart::State::kNotRegular: return Fail(NotRegular(part, schedule && options.force));
        case JobPart::State::kRegular: break;
      }
      any = true;
      // The name holds only the folder's last component, so /a/daily and /b/daily share
      // tunzo-daily; MadeFor tells them apart. --force counts for scheduling alone: unscheduling
      // never removes another folder's job.
      if (scheduler_.MadeFor(part.text, folder_) || (schedule && options.force)) continue;
      std::string refusal = PrintableText(part.name) + " was not made for this folder";
      if (Kind() == SchedulerKind::kSystemdUser) {
        // Without a line end, find gives npos and substr takes the whole text.
        refusal.append(" (its first line: ").append(Quoted(part.text.substr(0, part.text.find('\n')))).append(")");
      }
      if (schedule) refusal.append("; --force replaces it");
      return Fail(refusal + "; it is as it was");
    }
    if (!schedule) return Unschedule(any);
    // Reached only when scheduling, where schedule_at must hold a time, as it is dereferenced
    // unchecked. Schedule fills in the program.
    ScheduleRequest request{folder_, {}, *options.schedule_at, options.schedule_shots};
    return Schedule(request);
  }

 private:
  SchedulerKind Kind() const { return scheduler_.Kind(); }
  const char* Job() const { return Kind() == SchedulerKind::kSystemdUser ? "unit file" : "task"; }

  static std::string Slashed(std::string folder) {
    for (char& c : folder) c = c == '\\' ? '/' : c;
    return folder;
  }

  std::string InFolder(const char* file) const { return JoinedPath(folder_, file, scheduler_.JoinRules()); }

  // Returns the exit code, so that a caller can report and leave in one statement.
  int Fail(const std::string& why) {
    platform_.WriteError(me_ + ": " + why + "\n");
    return 1;
  }
  void Say(const std::string& text) { platform_.Write(text + "\n"); }

  std::string NotRegular(const JobPart& part, bool forced) const {
    std::string why = PrintableText(part.name);
    why.append(" is not a regular file (a symbolic link: systemctl --user mask makes one to /dev/null); nothing is ");
    why.append("written through it");
    if (forced) why.append("; --force does not replace it, since the link is its owner's to remove");
    why.append(". Remove it first");
    if (Kind() == SchedulerKind::kSystemdUser) why.append(" (systemctl --user unmask ").append(UnitOf(part)).append(")");
    return why + "; it is as it was";
  }
  // For /x/tunzo-daily.timer this gives tunzo-daily.timer. Without a slash, npos + 1 wraps to 0
  // and the whole name is kept.
  static std::string UnitOf(const JobPart& part) { return part.name.substr(part.name.rfind('/') + 1); }

  int Schedule(ScheduleRequest& request) {
    if (!scheduler_.HasScript(folder_)) return Fail("no TUNZO2.CFG in " + PrintableText(folder_));
    std::string why;
    request.program = scheduler_.Program(why);
    if (request.program.empty()) return Fail(why);
    // Only Compose is given the request; Verify, Install and Activate take no arguments and depend
    // on this call having come first.
    if (!scheduler_.Compose(request, why)) return Fail(why);

    // Only kFailed stops the job here. Where the check is unavailable, the installation goes on
    // without the line that says the units were accepted.
    const StepOutcome verified = scheduler_.Verify();
    if (verified.status == StepOutcome::Status::kFailed) {
      return Fail("systemd-analyze does not accept the units; nothing was changed:\n" +
                  PrintableText(verified.detail));
    }
    if (verified.status == StepOutcome::Status::kDone && Kind() == SchedulerKind::kSystemdUser) {
      Say("systemd-analyze --user verify accepts the units");
    }
    // The first step that changes the system; every refusal above leaves an earlier job in place.
    const StepOutcome installed = scheduler_.Install();
    if (installed.status == StepOutcome::Status::kFailed) return Fail(PrintableText(installed.detail));

    const StepOutcome active = scheduler_.Activate();
    if (active.status == StepOutcome::Status::kFailed) {
      // The job is already installed at this point and is not taken back, so the message tells how
      // to end it.
      return Fail(std::string(Kind() == SchedulerKind::kSystemdUser
                                  ? "the units are written, but the timer could not be enabled: "
                                  : "the task was created, but what the scheduler keeps will not run the job: ") +
                  PrintableText(active.detail) + "\nend it with: " + me_ + " --unschedule (in this folder)");
    }
    // For this status the detail is no error text but the crontab line that NoManager offers.
    if (active.status == StepOutcome::Status::kUnavailable) return NoManager(active.detail);
    SayScheduled(request);
    return 0;
  }

  void SayRecord(const ScheduleRequest& request) {
    Say("each run appends its trace to " + PrintableText(InFolder(kScheduledTraceName)));
    if (request.shots) Say("and keeps pictures of each click in " + PrintableText(InFolder(kScheduledShotsName)));
  }

  void SayScheduled(const ScheduleRequest& request) {
    if (Kind() == SchedulerKind::kSystemdUser) {
      // where_ names the first part in full; the timer is named from name_ alone.
      Say("scheduled " + PrintableText(folder_) + " daily at " + TimeOfDayText(request.at) + ": " +
          PrintableText(where_) + " and " + name_ + ".timer");
      SayRecord(request);
      Say("the timer is on. Check it:  systemctl --user list-timers " + name_ + ".timer\n" +
          "its runs' output:          journalctl --user -u " + name_ + ".service\n" +
          "run it now:                systemctl --user start " + name_ + ".service\n" +
          "end the schedule:          " + me_ + " --unschedule (in " + PrintableText(folder_) + ")");
      return;
    }
    Say("scheduled " + PrintableText(folder_) + " daily at " + TimeOfDayText(request.at) +
        " while you are logged on: task " + name_ + " runs " + PrintableText(request.program) +
        " /O there, its errors appended to tunzo.log");
    SayRecord(request);
    Say("check it:  schtasks /query /tn " + name_ + " /v");
    Say("run it:    schtasks /run /tn " + name_);
    Say("end it:    " + me_ + " --unschedule (in this folder)");
  }

  int NoManager(const std::string& crontab_line) {
    platform_.WriteError(
        me_ + ": the units are written and verified (" + PrintableText(where_) + " and " + name_ +
        ".timer), but no user service manager answers here: nothing will run them until one does.\n" +
        "It runs in your desktop session; to keep one running without a session: loginctl enable-linger\n" +
        "then, where it answers:  systemctl --user daemon-reload && systemctl --user enable --now " + name_ +
        ".timer\n" + "or let cron run the job instead, with this line in crontab -e:\n  " + crontab_line + "\n");
    // Neither 0 nor 1: the units are in place, but nothing runs them yet, and a calling script can
    // tell this apart.
    return kExitNoServiceManager;
  }

  int Unschedule(bool any) {
    // Nothing to remove counts as success, so unscheduling twice is no error.
    if (!any) {
      if (Kind() == SchedulerKind::kSystemdUser) {
        Say("nothing is scheduled for this folder (no " + name_ + ".timer)");
      } else {
        Say("nothing is scheduled for this folder (no task " + name_ + ")");
      }
      return 0;
    }
    // Stopped first, while the scheduler still knows the job.
    const StepOutcome stopped = scheduler_.Deactivate();
    // Leaves before Remove, so a job that could not be stopped keeps its files. An unavailable
    // manager does not end the sequence: the parts can still be removed without it.
    if (stopped.status == StepOutcome::Status::kFailed) {
      return Fail(PrintableText(stopped.detail) + "; the units are as they were");
    }
    const StepOutcome removed = scheduler_.Remove();
    if (removed.status == StepOutcome::Status::kFailed) return Fail(PrintableText(removed.detail));
    if (Kind() == SchedulerKind::kSystemdUser) {
      Say("unscheduled: removed " + name_ + ".service and " + name_ + ".timer");
    } else {
      Say("unscheduled: the task " + name_ + " is deleted");
    }
    // Comes after Remove, when the job's parts are gone. Without a manager the person is given the
    // commands to run later, and the result is still 0.
    const StepOutcome forgotten = scheduler_.Forget();
    if (forgotten.status == StepOutcome::Status::kFailed) return Fail(PrintableText(forgotten.detail));
    if (forgotten.status == StepOutcome::Status::kUnavailable) {
      Say("no user service manager answers here; where it runs:\n  systemctl --user stop " + name_ +
          ".timer\n  systemctl --user daemon-reload");
    }
    return 0;
  }

  JobScheduler& scheduler_;
  CheckPlatform& platform_;
  std::string me_;
  // Filled at the start of Run; the other methods read them and rely on that.
  std::string folder_, name_;
  std::string where_;  // the job's first part, as the messages name it
};

}  // namespace

std::string JobName(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  // Trailing slashes are gone by now, but a lone "/" is kept: /home/jobs/ gives "jobs", and "/"
  // leaves nothing after its slash and becomes tunzo-root.
  const std::size_t slash = folder.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
  std::string name("tunzo-");
  if (last.empty()) return name.append("root");
  for (const char c : last) {
    // The limit includes the prefix. Each byte adds exactly one character, so a long name is
    // simply cut there.
    if (name.size() == kJobNameLimit) break;
    name.push_back(IsNameChar(c) ? c : '_');
  }
  return name;
}

int RunSchedule(JobScheduler& scheduler, CheckPlatform& platform, std::string_view program,
                const CheckOptions& options) {
  // A new object for each call, so no folder or name is carried over from an earlier one.
  return ScheduleRun(scheduler, platform, program).Run(options);
}

}  // namespace tunzo
