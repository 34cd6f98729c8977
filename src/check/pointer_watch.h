// Watching the pointer for the point finder: its moves, and left-button
// presses anywhere on the screen, which are seen but not taken away from
// the program that gets them.
#pragma once

#include <optional>

#include "core/geometry.h"

namespace tunzo {

struct PointerEvent {
  // kEscape, kEnter: those keys, where watched (the recorder's keys). Enter
  // is kept from the window that has the keyboard focus, where the system
  // allows: a dialog would take it for its default button.
  enum class Kind { kMoved, kLeftPress, kEscape, kEnter };
  Kind kind = Kind::kMoved;
  ScreenPoint screen;  // screen pixels
};

class PointerWatch {
 public:
  virtual ~PointerWatch() = default;
  // The next event, blocking until there is one; nothing once the watch
  // ends (Ctrl-C, or the display went away).
  virtual std::optional<PointerEvent> Next() = 0;
};

}  // namespace tunzo
