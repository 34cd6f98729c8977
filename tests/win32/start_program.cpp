// Starts a program with an exact command line and a show request, as
// Explorer or a shortcut would, and waits for it to end.
//
// Usage: start_program SHOW "COMMAND LINE" [DESKTOP]
// SHOW is the STARTUPINFO show request: default (none given), normal,
// maximized or minnoactive. DESKTOP, when given, is the window station and
// desktop the program starts in ("__wineservice_winstation\\Default" is one
// nobody can see). Exit code: the program's, or 250 when it could not be
// started.
#include "helper_util.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string show = argv[1];
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (show != "default") {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show == "maximized"     ? SW_SHOWMAXIMIZED
                          : show == "minnoactive" ? SW_SHOWMINNOACTIVE
                                                  : SW_SHOWNORMAL;
  }
  std::string desktop = argc > 3 ? argv[3] : "";
  if (!desktop.empty()) startup.lpDesktop = desktop.data();
  std::string command_line = argv[2];
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return 250;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 250;
  ::GetExitCodeProcess(process.hProcess, &exit_code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(exit_code);
}
