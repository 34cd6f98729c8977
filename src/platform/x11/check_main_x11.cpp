// tunzo-check on Linux/X11: the checker's command over the X11 probe. It
// shows no window and links no toolkit.
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "platform/x11/check_probe_x11.h"
#include "platform/x11/desktop_x11.h"
#include "platform/x11/no_display_x11.h"
#include "platform/x11/pointer_watch_x11.h"
#include "platform/x11/schedule_systemd.h"
#include "platform/posix/script_store_posix.h"
#include "platform/posix/standard_error_posix.h"
#include "platform/x11/x11_connection.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Ctrl-C ends a watch, and the program normally.
void CatchInterrupts() {
  struct sigaction action{};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

class RecordPlatformX11 : public tunzo::RecordPlatform {
 public:
  explicit RecordPlatformX11(Display* display) : display_(display), desktop_(display) {}
  tunzo::Desktop& LiveDesktop() override { return desktop_; }
  tunzo::ScriptStore& Store() override { return store_; }
  tunzo::LaunchShell Shell() const override { return tunzo::LaunchShell::kPosix; }
  std::unique_ptr<tunzo::PointerWatch> WatchClicks(std::string& why_not) override {
    return tunzo::WatchPointerX11(display_, true, g_interrupted, why_not, true);
  }
  std::string_view ScriptLineEnd() const override { return "\n"; }

 private:
  Display* display_;
  tunzo::DesktopX11 desktop_;
  tunzo::ScriptStorePosix store_;
};

class CheckPlatformX11 : public tunzo::CheckPlatform {
 public:
  // A check works without a display (the origin is then assumed); the
  // point finder does not.
  CheckPlatformX11() : display_(tunzo::OpenDisplayConnection()), probe_(display_.get()) {}

  tunzo::CheckProbe& Probe() override { return probe_; }
  bool OutputIsTerminal() const override { return isatty(STDOUT_FILENO) == 1; }

  std::unique_ptr<tunzo::PointerWatch> WatchPointer(bool clicks, std::string& why_not) override {
    if (!display_) {
      why_not = tunzo::NoDisplayMessage("tunzo-check");
      if (!why_not.empty() && why_not.back() == '\n') why_not.pop_back();
      return nullptr;
    }
    CatchInterrupts();
    return tunzo::WatchPointerX11(display_.get(), clicks, g_interrupted, why_not);
  }

  tunzo::RecordPlatform* Recording(std::string& why_not) override {
    if (!display_) {
      why_not = tunzo::NoDisplayMessage("tunzo-check");
      if (!why_not.empty() && why_not.back() == '\n') why_not.pop_back();
      return nullptr;
    }
    CatchInterrupts();
    recording_.emplace(display_.get());
    return &*recording_;
  }

  int Schedule(std::string_view program, const tunzo::CheckOptions& options) override {
    return tunzo::ScheduleSystemd(*this, program, options);
  }

 private:
  tunzo::DisplayConnection display_;
  tunzo::CheckProbeX11 probe_;
  std::optional<RecordPlatformX11> recording_;
};

}  // namespace

int main(int argc, char** argv) {
  // A reader that has gone (tunzo-check | head) makes a write fail with
  // EPIPE, which the checker reports, instead of ending it without a word;
  // an output closed from the start makes it fail with EBADF, instead of
  // the plan going into the display's connection.
  tunzo::IgnoreBrokenPipes();
  tunzo::KeepStandardStreamsApart();
  CheckPlatformX11 platform;
  return tunzo::CheckMain(platform, "tunzo-check", std::vector<std::string>(argv + 1, argv + argc));
}
