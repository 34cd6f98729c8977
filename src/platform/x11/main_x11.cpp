// The program's entry on Linux/X11.
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_modes.h"
#include "platform/x11/child_reaper.h"
#include "platform/x11/desktop_x11.h"
#include "platform/x11/no_display_x11.h"
#include "platform/x11/shell_x11.h"
#include "platform/x11/x11_connection.h"

int main(int argc, char** argv) {
  const tunzo::DisplayConnection display = tunzo::OpenDisplayConnection();
  if (!display) {
    // Without a display there is no pointer to move and no box to show.
    std::fputs(tunzo::NoDisplayMessage().c_str(), stderr);
    return 1;
  }
  tunzo::InstallChildReaper();
  tunzo::ShellX11 shell(display.get());
  tunzo::DesktopX11 desktop(display.get());
  // The shell has split the command line already: argv[1] is the first argument.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tunzo::RunApplication(shell, desktop, arguments);
}
