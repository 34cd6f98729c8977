// The main window: class TForm1, its one instance Form1, its controls and
// their click handlers, and the desktop actions it carries out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "automation/script_steps.h"
#include "core/form_layout.h"
#include "platform.h"

namespace tunzo {

// The window's frame and its nine controls, as designed for 96 dpi.
const FormLayout& Form1Layout();

class TForm1 {
 public:
  // The form acts on desktop and reads its points against window's client area.
  TForm1(Desktop& desktop, FormWindow& window) : desktop_(desktop), window_(window) {}

  // Performs the script file "TUNZO2.CFG" once. Raises EInOutError when the
  // file cannot be opened or read, EConvertError for a number that is not
  // integer text, and EDesktopUnreachable when no click can reach a program:
  // found once the file is open (before any step) or before a click. The
  // steps before the error stay done. A tap, when given,
  // watches every line as the run reads it; a place, when given, follows
  // the run to the line it is reading or converting, so that after an error
  // it tells where the error arose.
  void RunScript(LineTap* tap = nullptr, ScriptPlace* place = nullptr);
  // Puts the pointer on client point (x, y) of this window. Raises
  // EDesktopUnreachable when the system refuses the move.
  void MoveCursor(std::int32_t x, std::int32_t y);
  // Presses and releases the left button where the pointer is. Raises
  // EDesktopUnreachable, with nothing pressed, when something keeps the
  // click from every program, and when the system refuses the press or the
  // release.
  void LeftClick();

  // Click handlers, named after their controls.
  void BitBtn1Click();  // "Tunzo" (right): performs the script file
  void BitBtn2Click();  // "Move"
  void BitBtn3Click();  // "Tunzo" (left): moves and clicks
  void Button1Click();  // "<=": X - 10
  void Button2Click();  // "=>": X + 10
  void Button3Click();  // "v": Y + 10
  void Button4Click();  // "^": Y - 10

  // Runs the click handler of the named control; nothing for other names.
  void Click(std::string_view control);

 private:
  // Reads Y, then X from the fields, moves there, optionally clicks, and
  // hides and shows the pointer once.
  void MoveFromFields(bool click);
  // Adds delta (wrapping around) to the field's integer and writes it back.
  void Nudge(std::string_view field, std::int32_t delta);

  Desktop& desktop_;
  FormWindow& window_;
  // Where the last move put the pointer, as asked: the point a click goes to.
  std::optional<ScreenPoint> pointer_set_;
};

}  // namespace tunzo
