// Whether the login manager (logind) says the user's graphical session is
// locked: the lock of desktops whose locker X clients cannot see (GNOME and
// KDE, also on Wayland through XWayland).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tunzo {

class LogindSessionLock {
 public:
  // run_display: the X display the run clicks on ("host:display.screen").
  explicit LogindSessionLock(std::string run_display);
  ~LogindSessionLock();
  LogindSessionLock(const LogindSessionLock&) = delete;
  LogindSessionLock& operator=(const LogindSessionLock&) = delete;

  // The LockedHint of the user's graphical session, read over the system
  // bus, where that session is on the run's display (or is a Wayland one and
  // the run has a Wayland display); nothing when it cannot be read: no
  // system bus, no library to speak to it, no graphical session, a session
  // on another display, or a step (the connection and its authentication
  // included) unanswered within a second. The library is loaded, and the
  // session looked up, at the first call, and only where a system bus
  // exists ($DBUS_SYSTEM_BUS_ADDRESS, or the bus's socket); once a lookup
  // has failed, no later call asks again.
  std::optional<bool> Locked();

  // Whether the last lookup was given up on because the bus did not answer
  // in time (rather than because it said there was nothing to ask).
  bool Unanswered() const { return silent_; }

 private:
  struct Bus;
  std::string run_display_;
  std::unique_ptr<Bus> bus_;
  bool given_up_ = false;
  bool silent_ = false;
};

}  // namespace tunzo
