#include "platform/fltk/error_box_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "core/text_wrap.h"

namespace tunzo {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr Fl_Font kFont = FL_HELVETICA;
constexpr int kTextSize = 14;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kMaxTextWidth = 640;
constexpr int kMinTextWidth = 160;
// Room around the box for the frame and title bar a window manager adds.
constexpr int kFrameAllowance = 48;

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

// The text, already broken into lines that fit, drawn line by line exactly
// as it is: no character of it is taken for a toolkit symbol or format.
class ReportText : public Fl_Widget {
 public:
  ReportText(int x, int y, int w, std::vector<std::string> lines)
      : Fl_Widget(x, y, w, LineHeight() * static_cast<int>(lines.size())), lines_(std::move(lines)) {}
  static int LineHeight() {
    fl_font(kFont, kTextSize);
    return fl_height();
  }
  void draw() override {
    fl_font(kFont, kTextSize);
    fl_color(FL_FOREGROUND_COLOR);
    const int line_height = fl_height();
    int baseline = y() + line_height - fl_descent();
    for (const std::string& line : lines_) {
      fl_draw(line.data(), static_cast<int>(line.size()), x(), baseline);
      baseline += line_height;
    }
  }

 private:
  std::vector<std::string> lines_;
};

int MeasuredWidth(std::string_view piece) {
  return static_cast<int>(fl_width(piece.data(), static_cast<int>(piece.size())) + 0.999);
}

int WidestLine(const std::vector<std::string>& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, MeasuredWidth(line));
  return widest;
}

void CloseBox(Fl_Widget* widget, void*) { widget->window() ? widget->window()->hide() : widget->hide(); }

// The screen's work area (without panels and docks) where the box goes: the
// owner's screen, or without one the screen the user is at.
void WorkArea(Fl_Window* owner, int& x, int& y, int& w, int& h) {
  if (owner != nullptr && owner->shown()) {
    Fl::screen_work_area(x, y, w, h, Fl::screen_num(owner->x() + owner->w() / 2, owner->y() + owner->h() / 2));
  } else {
    Fl::screen_work_area(x, y, w, h);
  }
}

}  // namespace

void ShowErrorBox(const std::string& caption, const std::string& text, Fl_Window* owner) {
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  WorkArea(owner, area_x, area_y, area_w, area_h);
  fl_font(kFont, kTextSize);

  // The widest text the box can hold, and the tallest before it scrolls.
  const int chrome_width = 3 * kMargin + kIconSize;
  const int chrome_height = 3 * kMargin + kButtonHeight;
  const int max_text_width =
      std::max(kMinTextWidth, std::min(kMaxTextWidth, area_w - kFrameAllowance - chrome_width));
  const int max_text_height = std::max(kIconSize, area_h - kFrameAllowance - chrome_height);
  const int line_height = ReportText::LineHeight();

  std::vector<std::string> lines = WrapText(text, max_text_width, MeasuredWidth);
  const bool scrolls = line_height * static_cast<int>(lines.size()) > max_text_height;
  // A scrolling text gives its scrollbar's room up from its lines.
  const int scrollbar = scrolls ? Fl::scrollbar_size() : 0;
  if (scrolls) lines = WrapText(text, max_text_width - scrollbar, MeasuredWidth);
  const int text_width = std::max(kMinTextWidth, WidestLine(lines) + scrollbar);
  const int text_height =
      scrolls ? max_text_height : std::max(kIconSize, line_height * static_cast<int>(lines.size()));

  const int width = chrome_width + text_width;
  const int height = chrome_height + text_height;
  // The box owns the widgets made while it is the current group.
  Fl_Window box(width, height);
  box.copy_label(caption.c_str());
  new ErrorIcon(kMargin, kMargin);
  const int text_x = 2 * kMargin + kIconSize;
  if (scrolls) {
    auto* scroll = new Fl_Scroll(text_x, kMargin, text_width, text_height);
    scroll->type(Fl_Scroll::VERTICAL);
    new ReportText(text_x, kMargin, text_width - scrollbar, std::move(lines));
    scroll->end();
  } else {
    new ReportText(text_x, kMargin, text_width, std::move(lines));
  }
  auto* ok = new Fl_Button((width - kButtonWidth) / 2, height - kMargin - kButtonHeight, kButtonWidth,
                           kButtonHeight, "OK");
  ok->shortcut(FL_Enter);
  ok->callback(CloseBox);
  box.end();
  box.callback(CloseBox);  // the close button and Escape
  box.set_modal();

  // Over the owner, or centred in the work area; never beyond the work area.
  int x = area_x + (area_w - width) / 2;
  int y = area_y + (area_h - height) / 2;
  if (owner != nullptr && owner->shown()) {
    x = owner->x() + (owner->w() - width) / 2;
    y = owner->y() + (owner->h() - height) / 2;
  }
  box.position(std::clamp(x, area_x, std::max(area_x, area_x + area_w - width)),
               std::clamp(y, area_y, std::max(area_y, area_y + area_h - height)));
  box.show();
  while (box.shown()) Fl::wait();
}

}  // namespace tunzo
