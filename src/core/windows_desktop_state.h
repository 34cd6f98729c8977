// Whether a click can reach any program on Windows, decided from what the
// system says about this process's desktop. The Win32 layer reads the facts;
// the decision is made here, where a test can give it every combination.
#pragma once

#include <optional>

#include "core/click_barrier.h"

namespace tunzo {

// What Windows says, each fact unset where the system would not tell.
struct WindowsDesktopFacts {
  // The process's window station is the visible one (WSF_VISIBLE).
  std::optional<bool> station_visible;
  // The session has a screen connected: false only for a session that was
  // disconnected (a remote session closed without logging off).
  std::optional<bool> session_connected;
  // The thread's desktop is the one that receives the input. False also
  // when the input desktop cannot even be opened, as a locked workstation's
  // Winlogon desktop or an elevation prompt's secure desktop cannot.
  std::optional<bool> thread_desktop_has_input;
};

// What keeps a click from every program, asked in this order: a hidden
// window station (nothing there can ever be seen), a disconnected session,
// another desktop holding the input. A fact the system would not tell never
// blocks on its own: nothing is returned when no known fact blocks.
std::optional<ClickBarrier> DecideWindowsClickBarrier(const WindowsDesktopFacts& facts);

}  // namespace tunzo
