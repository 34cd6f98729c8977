// The main window: class TForm1, its one instance Form1, its controls and
// their click handlers, and the desktop actions it carries out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "automation/automation.h"
#include "automation/script_steps.h"
#include "platform.h"
#include "ui/form1_layout.h"

namespace tunzo {

class TForm1 {
 public:
  // The form acts on desktop and reads its points against window's client area.
  TForm1(Desktop& desktop, FormWindow& window) : desktop_(desktop), window_(window), actions_(desktop, window) {}

  // The window's actions, carried out by its automation (see automation.h).
  void RunScript(LineTap* tap = nullptr, ScriptPlace* place = nullptr) { actions_.RunScript(tap, place); }
  void MoveCursor(std::int32_t x, std::int32_t y) { actions_.MoveCursor(x, y); }
  void LeftClick() { actions_.LeftClick(); }
  // Lets observer watch the window's runs and clicks (see Automation::Observe).
  void Observe(RunObserver& observer) { actions_.Observe(observer); }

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
  Automation actions_;
};

}  // namespace tunzo
