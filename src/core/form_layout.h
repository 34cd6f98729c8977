// The description of a window and its controls, in pixels as designed for
// 96 pixels per inch; the platform builds the real window from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tunzo {

enum class ControlKind { kBitmapButton, kPushButton, kEdit };

struct ControlLayout {
  std::string_view name;  // "BitBtn1", ...: also names the control in clicks
  ControlKind kind;
  int left;  // client pixels
  int top;
  int width;
  int height;
  std::string_view text;  // caption of a button, starting text of a field
  int tab_order;
};

struct FormLayout {
  int left;  // outer top-left corner on the screen; never scaled
  int top;
  int client_width;
  int client_height;
  std::string_view caption;
  std::string_view font_name;
  int font_height;          // negative: character height in pixels at 96 dpi
  int design_text_height;   // the text height the layout was drawn for
  int design_dpi;
  std::span<const ControlLayout> controls;
};

}  // namespace tunzo
