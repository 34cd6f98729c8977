// MoveCursor and LeftClick: the pointer actions of the main window.
#include "core/geometry.h"
#include "ui/Unit1.h"

namespace tunzo {

void TForm1::MoveCursor(std::int32_t x, std::int32_t y) {
  // The client origin is taken at the moment of the call: a window the user
  // dragged moves every point with it.
  desktop_.SetCursorPos(ClientToScreen({x, y}, window_.ClientOrigin()));
}

void TForm1::LeftClick() {
  // No pause before the press or between press and release: the click lands
  // on the point the last move set.
  desktop_.LeftButtonDown();
  desktop_.LeftButtonUp();
}

}  // namespace tunzo
