// The program's entry on Linux/X11.
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_modes.h"
#include "platform/posix/child_reaper.h"
#include "platform/x11/desktop_x11.h"
#include "platform/x11/no_display_x11.h"
#include "platform/x11/pointer_screen_x11.h"
#include "platform/x11/screen_pictures_x11.h"
#include "platform/x11/shell_x11.h"
#include "platform/posix/standard_error_posix.h"
#include "platform/x11/start_questions_x11.h"
#include "platform/posix/output_files_posix.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/xtest_input_x11.h"
#include "trace/trace_setup.h"

namespace {

constexpr char kUsage[] =
    "Usage: tunzo /O         perform ./TUNZO2.CFG once, unattended, with no window\n"
    "       tunzo            show the window, to find and try points by hand\n"
    "       tunzo --help     show this text\n"
    "       tunzo --version  show the version\n"
    "\n"
    "Only the first argument counts; any other opens the window. TUNZO2.CFG, in\n"
    "the current directory, holds 17 lines whose places give their roles: delays,\n"
    "a window title, two command lines and four points of the window.\n"
    "Exit status: 0, or 1 after an unattended run that an error stopped.\n"
    "The script file, the number forms and the errors: man tunzo\n";

// Prints the usage or the version on standard output. Needs no display, so
// it works over ssh and in scripts. A text that could not be written (a full
// disk, a closed pipe) is a failure, not a silent success.
int PrintInformation(tunzo::InformationRequest request) {
  if (request == tunzo::InformationRequest::kUsage) {
    std::fputs(kUsage, stdout);
  } else {
    std::fputs("tunzo " TUNZO_VERSION "\n", stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("tunzo: cannot write to standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of standard error that has gone (a closed log pipe) must not end
  // the run halfway or keep its error box from showing.
  tunzo::IgnoreBrokenPipes();
  // A standard error closed from the start ("2>&-") must not become the
  // display's connection, into which a "could not start" line would go.
  tunzo::KeepStandardStreamsApart();
  // The shell has split the command line already: argv[1] is the first argument.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto request = tunzo::RequestedInformation(arguments);
      request != tunzo::InformationRequest::kNone) {
    return PrintInformation(request);
  }
  const tunzo::DisplayConnection display = tunzo::OpenDisplayConnection();
  if (!display) {
    // Without a display there is no pointer to move and no box to show.
    tunzo::WriteStandardError(tunzo::NoDisplayMessage());
    return 1;
  }
  tunzo::AskStartQuestions(display.get());
  if (!tunzo::HasXTest(display.get())) {
    // Found out here, in both modes, before any step: otherwise every move
    // and click would fail unseen and a run that did nothing would end as
    // if it had done its work.
    tunzo::WriteStandardError(tunzo::NoXTestMessage(DisplayString(display.get())));
    return 1;
  }
  tunzo::InstallChildReaper();
  tunzo::ShellX11 shell(display.get());
  tunzo::DesktopX11 desktop(display.get());
  tunzo::ScreenPicturesX11 pictures(display.get());
  tunzo::OutputFilesPosix files;
  const auto trace = tunzo::StartTrace(shell, desktop, tunzo::PathStyle::kPosix, files, &pictures, [&] {
    return tunzo::RunFacts{TUNZO_VERSION, DisplayString(display.get()), tunzo::ReadPointerScreen(display.get())};
  });
  if (trace) return tunzo::RunApplication(shell, desktop, arguments, &trace->observer());
  return tunzo::RunApplication(shell, desktop, arguments);
}
