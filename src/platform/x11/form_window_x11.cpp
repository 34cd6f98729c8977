#include "platform/x11/form_window_x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <climits>

#include "core/geometry.h"
#include "core/layout_scale.h"
#include "platform/x11/screen_resolution_x11.h"

namespace tunzo {
namespace {

// The sans font that stands in for the designed one.
constexpr Fl_Font kFont = FL_HELVETICA;

// A push button that Enter clicks as well as Space, while it has the focus.
class PushButton : public Fl_Button {
 public:
  using Fl_Button::Fl_Button;
  int handle(int event) override {
    if (event == FL_KEYBOARD && Fl::focus() == this &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }
};

// Closing the window ends the program; Escape does not (there is no cancel
// button).
void OnWindowClose(Fl_Widget* window, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  window->hide();
}

int TextHeight(int font_size) {
  fl_font(kFont, font_size);
  return fl_height();
}

// Motif hints: a frame with title and system menu that can be moved and
// closed, with no minimize or maximize, where the window manager honours them.
void RestrictFrameToMoveAndClose(Display* display, Window window) {
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kMove = 4, kClose = 32;
  constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
  const long hints[5] = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, property, property, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace

FormWindowX11::FormWindowX11(Display* display, const FormLayout& layout)
    : display_(display), layout_(layout), hidden_window_(std::make_unique<HiddenWindowX11>(display, layout)),
      hidden_origin_(hidden_window_->ClientOrigin()) {}

FormWindowX11::~FormWindowX11() = default;

ScreenPoint FormWindowX11::ClientOrigin() const {
  if (window_ == nullptr || !window_->shown()) {
    return hidden_origin_;
  }
  int x = 0;
  int y = 0;
  Window child;
  XTranslateCoordinates(display_, fl_xid(window_.get()), DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y};
}

void FormWindowX11::Hide() {
  if (window_ != nullptr) window_->hide();
}

Fl_Widget* FormWindowX11::Find(std::string_view name) const {
  for (const Control& control : controls_) {
    if (control.name == name) return control.widget;
  }
  return nullptr;
}

std::string FormWindowX11::ControlText(std::string_view control) const {
  if (const auto* field = dynamic_cast<const Fl_Input*>(Find(control))) return field->value();
  for (const ControlLayout& designed : layout_.controls) {
    if (designed.name == control) return std::string(designed.text);
  }
  return {};
}

void FormWindowX11::SetControlText(std::string_view control, const std::string& text) {
  if (auto* field = dynamic_cast<Fl_Input*>(Find(control))) field->value(text.c_str());
}

void FormWindowX11::OnControlClicked(Fl_Widget* widget, void* self) {
  auto* form = static_cast<FormWindowX11*>(self);
  for (const Control& control : form->controls_) {
    if (control.widget == widget && form->on_click_) form->on_click_(control.name);
  }
}

void FormWindowX11::Build(const std::string& title) {
  const int font_size = -ScaledFontHeight(layout_, ScreenDpi(display_));
  const int design_size = -layout_.font_height;
  const ScaledForm scaled =
      ScaleForm(layout_, EquivalentTextHeight(layout_, TextHeight(font_size), TextHeight(design_size)));

  const ScreenPoint origin = ClientOrigin();
  window_ = std::make_unique<Fl_Window>(origin.x, origin.y, scaled.client_width, scaled.client_height);
  // The window's name stays the caption; the icon name, which taskbars show,
  // is the application's title. The window keeps pointers to both texts.
  caption_ = layout_.caption;
  title_ = title;
  window_->label(caption_.c_str(), title_.c_str());
  window_->callback(OnWindowClose);
  window_->xclass("tunzo");  // WM_CLASS, by which desktops match the window to its desktop entry
  window_->size_range(scaled.client_width, scaled.client_height, scaled.client_width, scaled.client_height);

  // Children are added in tab order: Tab and Shift+Tab follow it, and the
  // first one has the focus when the window first becomes active.
  std::vector<const ControlLayout*> by_tab_order;
  for (const ControlLayout& control : layout_.controls) by_tab_order.push_back(&control);
  std::sort(by_tab_order.begin(), by_tab_order.end(),
            [](const ControlLayout* a, const ControlLayout* b) { return a->tab_order < b->tab_order; });
  for (const ControlLayout* designed : by_tab_order) {
    const ControlRect& rect = scaled.controls[static_cast<std::size_t>(designed - layout_.controls.data())];
    Fl_Widget* widget = nullptr;
    if (designed->kind == ControlKind::kEdit) {
      auto* field = new Fl_Input(rect.left, rect.top, rect.width, rect.height);
      field->maximum_size(INT_MAX);  // no length limit
      field->value(std::string(designed->text).c_str());
      field->textfont(kFont);
      field->textsize(font_size);
      widget = field;
    } else {
      widget = new PushButton(rect.left, rect.top, rect.width, rect.height);
      widget->copy_label(std::string(designed->text).c_str());
      widget->callback(OnControlClicked, this);
    }
    widget->labelfont(kFont);
    widget->labelsize(font_size);
    controls_.push_back({designed->name, widget});
  }
  window_->end();
}

void FormWindowX11::RunUntilClosed(const std::string& title, const ClickHandler& on_click) {
  on_click_ = on_click;
  if (window_ == nullptr) Build(title);
  const int designed_left = window_->x();
  const int designed_top = window_->y();
  // The toolkit maps the window as it creates it, with frame hints of its
  // own, after moving a window that would stick out of the screen onto it.
  // While its connection holds the server, the window manager reads nothing
  // of the window until the frame hints and the designed place (even partly
  // off the screen) are set, so it never sees the toolkit's; showing asks
  // nothing of any other client meanwhile.
  XGrabServer(fl_display);
  window_->show();
  const Window shown = fl_xid(window_.get());
  RestrictFrameToMoveAndClose(fl_display, shown);
  XMoveWindow(fl_display, shown, designed_left, designed_top);
  XUngrabServer(fl_display);
  XFlush(fl_display);
  // From here the shown window stands for the main window: the hidden one
  // would only be a second top-level window of the same program for tools
  // that list windows.
  hidden_window_.reset();
  while (window_->shown()) Fl::wait();
  on_click_ = nullptr;
}

}  // namespace tunzo
