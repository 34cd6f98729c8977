#include "platform/x11/error_box_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace tunzo {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kTextSize = 14;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kMaxTextWidth = 640;

// A red disc with a white cross: the error icon.
class ErrorIcon : public Fl_Widget {
 public:
  ErrorIcon(int x, int y) : Fl_Widget(x, y, kIconSize, kIconSize) {}
  void draw() override {
    fl_color(fl_rgb_color(204, 32, 32));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, 3);
    const int inset = w() / 3;
    fl_line(x() + inset, y() + inset, x() + w() - inset, y() + h() - inset);
    fl_line(x() + w() - inset, y() + inset, x() + inset, y() + h() - inset);
    fl_line_style(0);
  }
};

void CloseBox(Fl_Widget* widget, void*) { widget->window() ? widget->window()->hide() : widget->hide(); }

}  // namespace

std::string AsLabelText(const std::string& text) {
  std::string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '@') label += '@';
    label += text[i];
  }
  while (!label.empty() && label.back() == '\n') label.pop_back();
  return label;
}

void ShowErrorBox(const std::string& caption, const std::string& text, Fl_Window* owner) {
  const std::string label = AsLabelText(text);
  fl_font(FL_HELVETICA, kTextSize);
  // Lines as they stand, unless one is wider than a box should be: then the
  // text wraps at that width.
  int text_width = 0;
  int text_height = 0;
  fl_measure(label.c_str(), text_width, text_height);
  if (text_width > kMaxTextWidth) {
    text_width = kMaxTextWidth;
    fl_measure(label.c_str(), text_width, text_height);
  }
  text_width = std::max(text_width + 8, 160);  // a left-aligned label is inset 3 pixels a side
  text_height = std::max(text_height, kIconSize);

  const int width = 3 * kMargin + kIconSize + text_width;
  const int height = 3 * kMargin + text_height + kButtonHeight;
  Fl_Window box(width, height);
  box.copy_label(caption.c_str());
  ErrorIcon icon(kMargin, kMargin);
  Fl_Box message(2 * kMargin + kIconSize, kMargin, text_width, text_height);
  message.copy_label(label.c_str());
  message.labelsize(kTextSize);
  message.align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  Fl_Button ok((width - kButtonWidth) / 2, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight,
                      "OK");
  ok.shortcut(FL_Enter);
  ok.callback(CloseBox);
  box.end();
  box.callback(CloseBox);  // the close button and Escape
  box.set_modal();
  if (owner != nullptr && owner->shown()) {
    box.position(owner->x() + (owner->w() - width) / 2, owner->y() + (owner->h() - height) / 2);
  } else {
    box.position((Fl::w() - width) / 2, (Fl::h() - height) / 2);
  }
  box.show();
  while (box.shown()) Fl::wait();
}

}  // namespace tunzo
