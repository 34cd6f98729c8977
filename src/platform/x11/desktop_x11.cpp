#include "platform/x11/desktop_x11.h"
#include "platform/x11/pointer_screen_x11.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "core/command_line.h"
#include "core/geometry.h"
#include "platform/posix/posix_script_file.h"
#include "platform/posix/standard_error_posix.h"
#include "platform/x11/toolkit_loader.h"
#include "platform/x11/screen_resolution_x11.h"
#include "platform/x11/window_facts_x11.h"
#include "platform/x11/xtest_input_x11.h"

extern char** environ;

namespace tunzo {
namespace {

constexpr unsigned int kLeftButton = 1;

// Starts argv detached from the tool: its own session, default signal
// handling and an empty signal mask, whatever the tool has set up. Returns
// posix_spawnp's error number, 0 when the program started (as child).
int SpawnDetached(std::vector<std::string>& arguments, pid_t& child) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (const int error = posix_spawnattr_init(&attributes); error != 0) return error;
  sigset_t all_signals;
  sigset_t no_signals;
  sigfillset(&all_signals);
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int error = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

// The monotonic clock's time the given milliseconds from now.
timespec MonotonicDeadline(std::int32_t milliseconds) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000L;
  if (deadline.tv_nsec >= 1'000'000'000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1'000'000'000L;
  }
  return deadline;
}

// The least timer slack the kernel takes (1 ns) for as long as it lives:
// with the default 50 us the kernel may end a sleep that much late to wake
// it together with other timers. The slack it replaces comes back after
// the wait, because programs started later inherit it.
class LeastTimerSlack {
 public:
  LeastTimerSlack() : previous_(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
    if (previous_ > 1) prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  }
  ~LeastTimerSlack() {
    if (previous_ > 1) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(previous_), 0, 0, 0);
  }
  LeastTimerSlack(const LeastTimerSlack&) = delete;
  LeastTimerSlack& operator=(const LeastTimerSlack&) = delete;

 private:
  const int previous_;  // -1 where the kernel cannot tell it: then left alone
};

}  // namespace

bool DesktopX11::SetCursorPos(ScreenPoint point) {
  barriers_.ForgetTopLevel();
  const int screen = DefaultScreen(display_);
  const ScreenPoint on_screen = WhereItLands(point, ReadPointerScreen(display_));
  if (ScreenCount(display_) == 1) {
    // Synthesized motion, like the clicks: XWayland hands it on to the
    // compositor, which moves the real pointer; a warp would move only the
    // pointer that XWayland's own clients see.
    FakeMotion(display_, RootWindow(display_, screen), on_screen);
  } else {
    // Several screens: a warp onto the default screen's root keeps the
    // pointer on the screen that the window and its points belong to.
    XWarpPointer(display_, None, RootWindow(display_, screen), 0, 0, 0, 0, on_screen.x, on_screen.y);
  }
  // Sent with the click that follows, or by the next flush of the window's
  // event loop: one write to the server for a move and its click.
  return true;
}

bool DesktopX11::LeftButtonDown() {
  barriers_.ForgetTopLevel();
  // The release follows at once and sends both.
  FakeButton(display_, kLeftButton, true);
  return true;
}

bool DesktopX11::LeftButtonUp() {
  FakeButton(display_, kLeftButton, false);
  XFlush(display_);
  clicks_unconfirmed_ = true;
  return true;
}

std::optional<ClickBarrier> DesktopX11::FindClickBarrier(std::optional<ScreenPoint> click_point) {
  return barriers_.Find(click_point);
}

std::optional<WindowFacts> DesktopX11::TopLevelWindowAt(ScreenPoint point) {
  // The lock check before a click has just asked the server which window
  // is there; a look at the same point right after it starts from that.
  const std::optional<std::uint32_t> known = barriers_.TopLevelAt(point);
  barriers_.ForgetTopLevel();
  return ReadTopLevelWindowAt(display_, point, known);
}

std::optional<ScreenFacts> DesktopX11::Screen() const {
  const int screen = DefaultScreen(display_);
  return ScreenFacts{DisplayWidth(display_, screen), DisplayHeight(display_, screen), ScreenDpi(display_), {}};
}

void DesktopX11::ConfirmClicks() {
  barriers_.ForgetTopLevel();
  // Moves and clicks that follow one another need no round trip each: the
  // server handles one connection's requests in order.
  if (!clicks_unconfirmed_) return;
  XSync(display_, False);
  clicks_unconfirmed_ = false;
}

void DesktopX11::ShowCursor(bool show) {
  barriers_.ForgetTopLevel();
  LoadToolkit(display_).ShowCursor(show);
}

void DesktopX11::SetCurrentDirectory(const std::string& folder) {
  // A folder that cannot be entered leaves the current directory as it was.
  [[maybe_unused]] const int ignored = chdir(folder.c_str());
}

std::string DesktopX11::CurrentDirectory() const { return ReadCurrentDirectory(); }

std::string ReadCurrentDirectory() {
  // Any length: the buffer grows until the path fits.
  std::string path(256, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

std::optional<StartFailure> DesktopX11::StartProgram(const std::string& command_line) {
  last_started_.reset();
  std::vector<std::string> arguments = SplitCommandLine(command_line);
  if (arguments.empty()) return std::nullopt;  // blanks only: nothing to start
  ConfirmClicks();
  pid_t child = 0;
  const int error = SpawnDetached(arguments, child);
  if (error == 0) {
    last_started_ = child;
    return std::nullopt;
  }
  return StartFailure{arguments.front(), PosixStartReason(error)};
}

void DesktopX11::WriteNotice(std::string_view line) {
  WriteStandardError(std::string(line).append("\n"));
}

void DesktopX11::Sleep(std::int32_t milliseconds) {
  // The deadline is taken before the round trip that confirms the clicks,
  // so the wait ends the delay after the click before it was sent, not the
  // delay plus the server's answer.
  const timespec deadline = MonotonicDeadline(milliseconds);
  ConfirmClicks();
  const LeastTimerSlack slack;
  // An absolute deadline: an interrupted sleep resumes for what is left.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

std::unique_ptr<ByteSource> DesktopX11::OpenScriptFile(const std::string& name) {
  return OpenSharedForReading(name);
}

std::unique_ptr<ByteSource> DesktopX11::OpenFileIfPresent(const std::string& name) {
  // Asked first, without raising: most runs have no such file.
  struct stat status {};
  if (stat(name.c_str(), &status) != 0 && errno == ENOENT) return nullptr;
  return Desktop::OpenFileIfPresent(name);  // one that went meanwhile is missing too
}

}  // namespace tunzo
