// --schedule and --unschedule over a scheduler whose every step is told
// what to come to: which steps run, the exit code and what is said.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "check/schedule_flow.h"

namespace tunzo {
namespace {

using Status = StepOutcome::Status;
using State = JobPart::State;

class SayingPlatform : public CheckPlatform {
 public:
  std::string said;
  CheckProbe& Probe() override { std::abort(); }  // the scheduler names the folder
  std::unique_ptr<PointerWatch> WatchPointer(bool, std::string&) override { return nullptr; }
  std::optional<std::string> Write(std::string_view text) override {
    said.append(text);
    return std::nullopt;
  }
  void WriteError(std::string_view text) override { said.append("error: ").append(text); }
};

// A part's text "ours" is made for the folder, any other is another's.
struct FakeScheduler : JobScheduler {
  std::vector<JobPart> parts;
  bool has_script = true, composes = true;
  StepOutcome verify, install, activate{Status::kDone, {}}, deactivate, remove, forget;
  std::string steps;

  SchedulerKind Kind() const override { return SchedulerKind::kSystemdUser; }
  FolderRules JoinRules() const override { return kPosixFolderRules; }
  std::string Folder() override { return "/srv/night job"; }
  bool HasScript(std::string_view) override { return has_script; }
  std::string Program(std::string&) override { return "/usr/bin/tunzo"; }
  bool ReadJob(std::string_view, std::string_view name, std::vector<JobPart>& found, std::string&) override {
    EXPECT_EQ(name, "tunzo-night_job");
    found = parts;
    return true;
  }
  bool MadeFor(std::string_view text, std::string_view folder) const override {
    EXPECT_EQ(folder, "/srv/night job");
    return text == "ours";
  }
  ScheduleRequest request;
  bool Compose(const ScheduleRequest& asked, std::string& why) override {
    request = asked;
    why = "DISPLAY is not set";
    return Step("compose", composes);
  }
  StepOutcome Verify() override { return Step("verify", verify); }
  StepOutcome Install() override { return Step("install", install); }
  StepOutcome Activate() override { return Step("activate", activate); }
  StepOutcome Deactivate() override { return Step("deactivate", deactivate); }
  StepOutcome Remove() override { return Step("remove", remove); }
  StepOutcome Forget() override { return Step("forget", forget); }

  template <typename T>
  T Step(const char* name, T outcome) {
    steps.append(steps.empty() ? "" : " ").append(name);
    return outcome;
  }
};

const JobPart kOurs{"/u/tunzo-night_job.timer", State::kRegular, "ours"};
const JobPart kOthers{"/u/tunzo-night_job.timer", State::kRegular, "# Made by hand\n[Timer]"};
const JobPart kLink{"/u/tunzo-night_job.timer", State::kNotRegular, {}};
const JobPart kUnreadable{"/u/tunzo-night_job.timer", State::kUnreadable, "Permission denied"};
const JobPart kAbsent{"/u/tunzo-night_job.service", State::kAbsent, {}};
const JobPart kAbsentTimer{"/u/tunzo-night_job.timer", State::kAbsent, {}};

struct FlowCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<JobPart> parts;
  void (*set_up)(FakeScheduler&);
  int exit_code;
  const char* steps;
  const char* said;  // a part of what is said
};

void Nothing(FakeScheduler&) {}

TEST(ScheduleFlow, StepsExitCodesAndMessages) {
  const std::vector<std::string> at{"--schedule", "7:30"};
  const std::vector<std::string> forced{"--schedule", "7:30", "--force"};
  const std::vector<std::string> off{"--unschedule"};
  const FlowCase cases[] = {
      {"new", at, {kAbsent, kAbsentTimer}, Nothing, 0, "compose verify install activate",
       "scheduled /srv/night job daily at 07:30: /u/tunzo-night_job.service and tunzo-night_job.timer\n"
       "each run appends its trace to /srv/night job/tunzo-trace.txt\nthe timer is on."},
      {"ours again", at, {kAbsent, kOurs}, Nothing, 0, "compose verify install activate", "the timer is on."},
      {"another's", at, {kOthers}, Nothing, 1, "",
       "error: tunzo-check: /u/tunzo-night_job.timer was not made for this folder (its first line: \"# Made by "
       "hand\"); --force replaces it; it is as it was\n"},
      {"another's, forced", forced, {kOthers}, Nothing, 0, "compose verify install activate", "the timer is on."},
      {"a masked unit", at, {kLink}, Nothing, 1, "",
       "/u/tunzo-night_job.timer is not a regular file (a symbolic link"},
      {"a masked unit, forced", forced, {kAbsent, kLink}, Nothing, 1, "",
       "--force does not replace it, since the link is its owner's to remove. Remove it first (systemctl --user "
       "unmask tunzo-night_job.timer); it is as it was"},
      {"unreadable", forced, {kUnreadable}, Nothing, 1, "", "cannot read /u/tunzo-night_job.timer: Permission denied"},
      {"no script", at, {}, [](FakeScheduler& s) { s.has_script = false; }, 1, "", "no TUNZO2.CFG in /srv/night job"},
      {"a fact missing", at, {}, [](FakeScheduler& s) { s.composes = false; }, 1, "compose", "DISPLAY is not set"},
      {"refused by the checker", at, {}, [](FakeScheduler& s) { s.verify = {Status::kFailed, "bad line"}; }, 1,
       "compose verify", "does not accept the units; nothing was changed:\nbad line"},
      {"no checker", at, {}, [](FakeScheduler& s) { s.verify = {Status::kUnavailable, {}}; }, 0,
       "compose verify install activate", "the timer is on."},
      {"not written", at, {}, [](FakeScheduler& s) { s.install = {Status::kFailed, "disk full"}; }, 1,
       "compose verify install", "error: tunzo-check: disk full\n"},
      {"not enabled", at, {}, [](FakeScheduler& s) { s.activate = {Status::kFailed, "enable failed"}; }, 1,
       "compose verify install activate", "the timer could not be enabled: enable failed"},
      {"no manager", at, {kAbsent}, [](FakeScheduler& s) { s.activate = {Status::kUnavailable, "30 7 * * * cd x"}; },
       kExitNoServiceManager, "compose verify install activate",
       "the units are written and verified (/u/tunzo-night_job.service and tunzo-night_job.timer), but no user "
       "service manager answers here: nothing will run them until one does.\nIt runs in your desktop session; to keep one running without a "
       "session: loginctl enable-linger\nthen, where it answers:  systemctl --user daemon-reload && systemctl "
       "--user enable --now tunzo-night_job.timer\nor let cron run the job instead, with this line in crontab "
       "-e:\n  30 7 * * * cd x\n"},
      {"unschedule: nothing there", off, {kAbsent}, Nothing, 0, "",
       "nothing is scheduled for this folder (no tunzo-night_job.timer)"},
      {"unschedule", off, {kAbsent, kOurs}, Nothing, 0, "deactivate remove forget",
       "unscheduled: removed tunzo-night_job.service and tunzo-night_job.timer\n"},
      {"unschedule another's", off, {kOthers}, Nothing, 1, "", "was not made for this folder"},
      {"unschedule a masked unit", off, {kLink}, Nothing, 1, "", "is not a regular file"},
      {"unschedule, not stopped", off, {kOurs}, [](FakeScheduler& s) { s.deactivate = {Status::kFailed, "no"}; }, 1,
       "deactivate", "no; the units are as they were"},
      {"unschedule, not removed", off, {kOurs}, [](FakeScheduler& s) { s.remove = {Status::kFailed, "busy"}; }, 1,
       "deactivate remove", "busy"},
      {"unschedule, no manager", off, {kOurs},
       [](FakeScheduler& s) { s.deactivate = s.forget = {Status::kUnavailable, {}}; }, 0, "deactivate remove forget",
       "no user service manager answers here; where it runs:\n  systemctl --user stop tunzo-night_job.timer\n"},
      {"unschedule, not reloaded", off, {kOurs}, [](FakeScheduler& s) { s.forget = {Status::kFailed, "reload"}; }, 1,
       "deactivate remove forget", "reload"},
  };
  for (const FlowCase& c : cases) {
    FakeScheduler scheduler;
    scheduler.parts = c.parts;
    c.set_up(scheduler);
    SayingPlatform platform;
    std::string error;
    const std::optional<CheckOptions> options = ParseCheckOptions(c.arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(RunSchedule(scheduler, platform, "tunzo-check", *options), c.exit_code) << c.name << "\n" << platform.said;
    EXPECT_EQ(scheduler.steps, c.steps) << c.name;
    EXPECT_NE(platform.said.find(c.said), std::string::npos) << c.name << "\n" << platform.said;
  }
}

TEST(ScheduleFlow, ShotsAreAskedForAndSaid) {
  FakeScheduler scheduler;
  SayingPlatform platform;
  std::string error;
  const std::optional<CheckOptions> options = ParseCheckOptions({"--schedule", "23:05", "--shots"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(RunSchedule(scheduler, platform, "tunzo-check", *options), 0);
  EXPECT_TRUE(scheduler.request.shots);
  EXPECT_EQ(scheduler.request.program, "/usr/bin/tunzo");
  EXPECT_EQ(scheduler.request.at, (TimeOfDay{23, 5}));
  EXPECT_NE(platform.said.find("and keeps pictures of each click in /srv/night job/tunzo-shots\n"), std::string::npos)
      << platform.said;
  EXPECT_FALSE(ParseCheckOptions({"--unschedule", "--shots"}, error));
  EXPECT_EQ(error, "--shots goes with --schedule");
}

}  // namespace
}  // namespace tunzo
