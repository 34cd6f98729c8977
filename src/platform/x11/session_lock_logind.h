// Whether the login manager (logind) says the user's graphical session is
// locked: the lock of desktops whose locker X clients cannot see (GNOME and
// KDE, also on Wayland through XWayland).
#pragma once

#include <memory>
#include <optional>

namespace tunzo {

class LogindSessionLock {
 public:
  LogindSessionLock();
  ~LogindSessionLock();
  LogindSessionLock(const LogindSessionLock&) = delete;
  LogindSessionLock& operator=(const LogindSessionLock&) = delete;

  // The session's LockedHint, read over the system bus; nothing when it
  // cannot be read: no system bus, no library to speak to it, no graphical
  // session, or no answer within a second. The library is loaded, and the
  // session looked up, at the first call, and only where a system bus
  // exists ($DBUS_SYSTEM_BUS_ADDRESS, or the bus's socket); once a lookup
  // has failed, no later call asks again.
  std::optional<bool> Locked();

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
  bool given_up_ = false;
};

}  // namespace tunzo
