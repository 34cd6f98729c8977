#include "platform/x11/click_barrier_x11.h"

#include <cstdlib>

#include "platform/posix/standard_error_posix.h"

namespace tunzo {
namespace {

std::string RunDisplay(Display* display) {
  if (display != nullptr) return DisplayString(display);
  const char* named = std::getenv("DISPLAY");
  return named != nullptr ? named : "";
}

}  // namespace

ClickBarrierFinderX11::ClickBarrierFinderX11(Display* display)
    : display_(display), screen_lock_(display), session_lock_(RunDisplay(display)) {}

std::optional<ClickBarrier> ClickBarrierFinderX11::Find(std::optional<ScreenPoint> click_point) {
  // The display's own state first: it is read on the connection the run
  // holds anyway.
  if (display_ != nullptr && screen_lock_.Holds(click_point)) return ClickBarrier::kLocked;
  const std::optional<bool> locked = session_lock_.Locked();
  if (!locked && session_lock_.Unanswered() && !unanswered_said_) {
    unanswered_said_ = true;
    WriteStandardError("tunzo: the session's lock state could not be read: the system bus did not answer within a "
                       "second\n");
  }
  if (locked.value_or(false)) return ClickBarrier::kLocked;
  return std::nullopt;
}

}  // namespace tunzo
