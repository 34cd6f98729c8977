// What can keep a click from reaching any program, and the window a click
// reaches: facts the platform reads and the portable code reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tunzo {

// Why no program can receive a click now.
enum class ClickBarrier {
  kLocked,         // a screen locker or the session's own lock holds the desktop
  kHidden,         // the process's desktop is not visible to anybody
  kOtherDesktop,   // another desktop has the input (a secure desktop, say)
  kDisconnected,   // the session has no screen connected
  kInputRefused,   // the system refused the pointer input itself
};

// The top-level window at a point, in the system's own words.
struct WindowFacts {
  std::string class_name;                   // WM_CLASS (X11) or the window class
  std::string title;                        // the window's title, as the user sees it
  std::optional<std::int64_t> process_id;   // the owning process, where known
  std::string program;                      // that process's program file, where known
  // The owning process's integrity level (Windows: the mandatory label's
  // relative id, 0x2000 medium, 0x3000 high), where it can be read.
  std::optional<std::uint32_t> integrity_level;
  // The process id (and so the program) is what the window itself says
  // (X11's _NET_WM_PID, which any client may set to any number), not what
  // the system knows of the window's owner.
  bool process_claimed_by_window = false;
};

}  // namespace tunzo
