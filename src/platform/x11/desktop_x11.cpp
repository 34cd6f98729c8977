#include "platform/x11/desktop_x11.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "core/command_line.h"
#include "core/geometry.h"
#include "platform/x11/posix_script_file.h"

extern char** environ;

namespace tunzo {
namespace {

constexpr unsigned int kLeftButton = 1;

// Starts argv detached from the tool: its own session, default signal
// handling and an empty signal mask, whatever the tool has set up.
void SpawnDetached(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return;
  sigset_t all_signals;
  sigset_t no_signals;
  sigfillset(&all_signals);
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child;
  // A program that cannot be started is passed over silently, like any
  // failed launch.
  posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
}

}  // namespace

void DesktopX11::SetCursorPos(ScreenPoint point) {
  const int screen = DefaultScreen(display_);
  const ScreenPoint on_screen =
      ClampToScreen(point, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
  if (ScreenCount(display_) == 1) {
    // Synthesized motion, like the clicks: XWayland hands it on to the
    // compositor, which moves the real pointer; a warp would move only the
    // pointer that XWayland's own clients see.
    XTestFakeMotionEvent(display_, screen, on_screen.x, on_screen.y, CurrentTime);
  } else {
    // Several screens: a warp onto the default screen's root keeps the
    // pointer on the screen that the window and its points belong to.
    XWarpPointer(display_, None, RootWindow(display_, screen), 0, 0, 0, 0, on_screen.x, on_screen.y);
  }
  XFlush(display_);
}

void DesktopX11::LeftButtonDown() {
  XTestFakeButtonEvent(display_, kLeftButton, True, CurrentTime);
  XFlush(display_);
}

void DesktopX11::LeftButtonUp() {
  XTestFakeButtonEvent(display_, kLeftButton, False, CurrentTime);
  // Wait until the server has handled the click, so that it is done before
  // the next step (a long wait, or the end of the process).
  XSync(display_, False);
}

void DesktopX11::ShowCursor(bool show) {
  const Window root = DefaultRootWindow(display_);
  if (show) {
    XFixesShowCursor(display_, root);
  } else {
    XFixesHideCursor(display_, root);
  }
  XFlush(display_);
}

void DesktopX11::SetCurrentDirectory(const std::string& folder) {
  // A folder that cannot be entered leaves the current directory as it was.
  [[maybe_unused]] const int ignored = chdir(folder.c_str());
}

void DesktopX11::StartProgram(const std::string& command_line) {
  std::vector<std::string> arguments = SplitCommandLine(command_line);
  if (arguments.empty()) return;  // blanks only: nothing to start
  SpawnDetached(arguments);
}

void DesktopX11::Sleep(std::int32_t milliseconds) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000L;
  if (deadline.tv_nsec >= 1'000'000'000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1'000'000'000L;
  }
  // An absolute deadline: an interrupted sleep resumes for what is left.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

std::unique_ptr<ByteSource> DesktopX11::OpenScriptFile(const std::string& name) {
  return OpenSharedForReading(name);
}

}  // namespace tunzo
