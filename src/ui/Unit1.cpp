/*
 * Holds the form's fixed layout and carries a click on a named control to its handler. The
 * handlers either run the script or go through MoveFromFields, four of them after Nudge has
 * changed one field. The fields' text is the only store of the point: Nudge writes the new number
 * back, and MoveFromFields reads it again.
 */
#include "ui/Unit1.h"

#include <array>
#include <string>

#include "core/geometry.h"
#include "core/integer_text.h"

namespace tunzo {
namespace {

// Click's table and the two field constants refer to controls by these names, so a name must
// change in both places.
constexpr std::array<ControlLayout, 9> kForm1Controls{{
    {"BitBtn1", ControlKind::kBitmapButton, 268, 8, 75, 25, "Tunzo", 0},
    {"BitBtn2", ControlKind::kBitmapButton, 24, 72, 75, 25, "Move", 1},
    {"Edit1", ControlKind::kEdit, 192, 72, 121, 21, "300", 2},
    {"Edit2", ControlKind::kEdit, 192, 132, 121, 21, "400", 3},
    {"BitBtn3", ControlKind::kBitmapButton, 24, 19, 75, 25, "Tunzo", 4},
    {"Button1", ControlKind::kPushButton, 316, 71, 45, 25, "<=", 5},
    {"Button2", ControlKind::kPushButton, 364, 71, 45, 25, "=>", 6},
    {"Button3", ControlKind::kPushButton, 316, 143, 45, 25, "v", 7},
    {"Button4", ControlKind::kPushButton, 316, 119, 45, 25, "^", 8},
}};

constexpr FormLayout kForm1Layout{
    .left = 434,
    .top = 165,
    .client_width = 455,
    .client_height = 189,
    .caption = "Tunzo",
    .font_name = "MS Sans Serif",
    .font_height = -11,
    .design_text_height = 13,
    .design_dpi = 96,
    .controls = kForm1Controls,
};

constexpr std::string_view kXField = "Edit1";
constexpr std::string_view kYField = "Edit2";

}  // namespace

const FormLayout& Form1Layout() { return kForm1Layout; }

void TForm1::MoveFromFields(bool click) {
  // Y is converted before X, so with both fields bad the error names Y's text.
  const std::int32_t y = StrToInt(window_.ControlText(kYField));
  const std::int32_t x = StrToInt(window_.ControlText(kXField));
  // Both texts are converted by now, so one that is no number stops the handler before the pointer
  // moves.
  MoveCursor(x, y);
  if (click) LeftClick();
  desktop_.ShowCursor(false);
  desktop_.ShowCursor(true);
}

void TForm1::Nudge(std::string_view field, std::int32_t delta) {
  // With a delta of -10, "300" becomes "290"; at the upper limit, 2147483647 plus 10 wraps to
  // -2147483639.
  const std::int32_t value = WrappingAdd(StrToInt(window_.ControlText(field)), delta);
  window_.SetControlText(field, std::to_string(value));
}

void TForm1::BitBtn1Click() { RunScript(); }
void TForm1::BitBtn2Click() { MoveFromFields(false); }
void TForm1::BitBtn3Click() { MoveFromFields(true); }
// The nudge comes first so that the move reads the new value; it stays in the field even if
// converting the other one then fails.
void TForm1::Button1Click() { Nudge(kXField, -10); MoveFromFields(false); }
void TForm1::Button2Click() { Nudge(kXField, +10); MoveFromFields(false); }
void TForm1::Button3Click() { Nudge(kYField, +10); MoveFromFields(false); }
void TForm1::Button4Click() { Nudge(kYField, -10); MoveFromFields(false); }

void TForm1::Click(std::string_view control) {
  struct Binding {
    std::string_view control;
    void (TForm1::*handler)();
  };
  static constexpr Binding kBindings[] = {
      {"BitBtn1", &TForm1::BitBtn1Click}, {"BitBtn2", &TForm1::BitBtn2Click},
      {"BitBtn3", &TForm1::BitBtn3Click}, {"Button1", &TForm1::Button1Click},
      {"Button2", &TForm1::Button2Click}, {"Button3", &TForm1::Button3Click},
      {"Button4", &TForm1::Button4Click},
  };
  for (const Binding& binding : kBindings) {
    if (binding.control == control) return (this->*binding.handler)();
  }
}

}  // namespace tunzo
