#include "app/run_modes.h"

#include <exception>

#include "app/unattended_report.h"
#include "automation/window_guard_observer.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/run_stage.h"
#include "ui/Unit1.h"

namespace tunzo {
namespace {

// The unattended report for any error that ends the run. Errors other than
// the tool's own (memory running out on a huge script line, say) are
// reported the same way rather than ending the process without a word.
std::string ReportFor(const Shell& shell, const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  const char* kind = ErrorKindName(error);
  const std::uintptr_t offset = own != nullptr && own->RaiseAddress() != nullptr
                                    ? shell.ModuleOffset(own->RaiseAddress())
                                    : 0;
  return UnattendedReport(kind, shell.ProgramFileName(), offset, error.what());
}

// Where the error arose, for the printed copy of the report.
std::string ContextFor(const Desktop& desktop, const ScriptPlace& place, const std::exception& error) {
  const auto* in_out = dynamic_cast<const EInOutError*>(&error);
  const bool file_not_found = in_out != nullptr && in_out->Code() == kFileNotFoundCode;
  return ReportContext(place, file_not_found, desktop.LaunchFolderRules());
}

int RunUnattended(Shell& shell, Desktop& desktop, TForm1& form, FormWindow& window, RunObserver* observer) {
  if (observer != nullptr) form.Observe(*observer);
  window.Hide();
  ScriptPlace place;
  try {
    form.RunScript(nullptr, &place);
  } catch (const EDesktopUnreachable& error) {
    // Nobody could see a box there, nor close it.
    SetStage("while the run's error was reported");
    ReportUnreachableDesktop(shell, ReportFor(shell, error),
                             UnreachableDesktopContext(place, desktop.LaunchFolderRules(), error.Message()));
    return 1;
  } catch (const std::exception& error) {
    SetStage("while the run's error box was shown");
    ReportUnattendedError(shell, ReportFor(shell, error), ContextFor(desktop, place, error),
                          ReportHeadline(ScriptWhere(place, desktop.LaunchFolderRules()), error.what()));
    return 1;
  }
  SetStage("after the run's last step");
  return 0;
}

int RunInteractive(Shell& shell, TForm1& form, FormWindow& window) {
  const std::string title = ApplicationTitle(shell.ProgramFileName(), shell.FileNameTextRules());
  SetStage("while the window was shown");
  shell.RunEventLoop(window, title, [&](std::string_view control) {
    // An error ends the command, not the program: it is reported and the
    // window goes on. What the handler did before the error stays done.
    try {
      form.Click(control);
    } catch (const std::exception& error) {
      const StageScope stage;
      SetStage("while an error box was shown");
      shell.ShowInteractiveErrorBox(window, title, WithFullStop(error.what()));
    }
  });
  SetStage("after the window was closed");
  return 0;
}

}  // namespace

const char* ErrorKindName(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  return own != nullptr ? own->KindName() : "Exception";
}

bool IsUnattendedRun(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == "/O";
}

InformationRequest RequestedInformation(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return InformationRequest::kNone;
  if (arguments.front() == "--help") return InformationRequest::kUsage;
  if (arguments.front() == "--version") return InformationRequest::kVersion;
  return InformationRequest::kNone;
}

int RunApplication(Shell& shell, Desktop& desktop, const std::vector<std::string>& arguments,
                   RunObserver* observer) {
  const std::unique_ptr<FormWindow> window = shell.CreateMainWindow(Form1Layout());
  TForm1 form(desktop, *window);
  // Every run of the script, unattended or from the window's button, is
  // checked against the recording's window file where there is one; the
  // trace, added after, sees each click once the check let it through.
  WindowGuardObserver guard(desktop, shell.EnvironmentVariable(kGuardVariable));
  form.Observe(guard);
  if (observer != nullptr) guard.TellChecks(*observer);
  return IsUnattendedRun(arguments) ? RunUnattended(shell, desktop, form, *window, observer)
                                    : RunInteractive(shell, form, *window);
}

}  // namespace tunzo
