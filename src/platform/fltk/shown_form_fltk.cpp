#include "platform/fltk/shown_form_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <climits>
#include <vector>

#include "core/layout_scale.h"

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

class ShownFormFltk : public ShownForm {
 public:
  ShownFormFltk(const FormLayout& layout, ScreenPoint origin, int dpi, const std::string& title,
                const ClickHandler& on_click);

  void Show() override { window_->show(); }
  bool Shown() const override { return window_->shown() != 0; }
  void Hide() override { window_->hide(); }
  Window XWindow() const override { return fl_xid(window_.get()); }
  void RunWhileShown() override {
    while (window_->shown()) Fl::wait();
  }
  std::optional<std::string> FieldText(std::string_view control) const override {
    if (const auto* field = dynamic_cast<const Fl_Input*>(Find(control))) return std::string(field->value());
    return std::nullopt;
  }
  void SetFieldText(std::string_view control, const std::string& text) override {
    if (auto* field = dynamic_cast<Fl_Input*>(Find(control))) field->value(text.c_str());
  }
  Fl_Window* Widget() const { return window_.get(); }

 private:
  struct Control {
    std::string_view name;
    Fl_Widget* widget;  // owned by window_
  };
  Fl_Widget* Find(std::string_view name) const {
    for (const Control& control : controls_) {
      if (control.name == name) return control.widget;
    }
    return nullptr;
  }
  static void OnControlClicked(Fl_Widget* widget, void* self) {
    auto* form = static_cast<ShownFormFltk*>(self);
    for (const Control& control : form->controls_) {
      if (control.widget == widget && form->on_click_) form->on_click_(control.name);
    }
  }

  std::unique_ptr<Fl_Window> window_;
  std::vector<Control> controls_;
  ClickHandler on_click_;
  std::string caption_;
  std::string title_;
};

ShownFormFltk::ShownFormFltk(const FormLayout& layout, ScreenPoint origin, int dpi, const std::string& title,
                             const ClickHandler& on_click)
    : on_click_(on_click), caption_(layout.caption), title_(title) {
  const int font_size = -ScaledFontHeight(layout, dpi);
  const int design_size = -layout.font_height;
  const ScaledForm scaled =
      ScaleForm(layout, EquivalentTextHeight(layout, TextHeight(font_size), TextHeight(design_size)));

  window_ = std::make_unique<Fl_Window>(origin.x, origin.y, scaled.client_width, scaled.client_height);
  // The window's name stays the caption; the icon name, which taskbars show,
  // is the application's title. The window keeps pointers to both texts.
  window_->label(caption_.c_str(), title_.c_str());
  window_->callback(OnWindowClose);
  window_->xclass("tunzo");  // WM_CLASS, by which desktops match the window to its desktop entry
  window_->size_range(scaled.client_width, scaled.client_height, scaled.client_width, scaled.client_height);

  // Children are added in tab order: Tab and Shift+Tab follow it, and the
  // first one has the focus when the window first becomes active.
  std::vector<const ControlLayout*> by_tab_order;
  for (const ControlLayout& control : layout.controls) by_tab_order.push_back(&control);
  std::sort(by_tab_order.begin(), by_tab_order.end(),
            [](const ControlLayout* a, const ControlLayout* b) { return a->tab_order < b->tab_order; });
  for (const ControlLayout* designed : by_tab_order) {
    const ControlRect& rect = scaled.controls[static_cast<std::size_t>(designed - layout.controls.data())];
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

}  // namespace

std::unique_ptr<ShownForm> BuildShownForm(const FormLayout& layout, ScreenPoint origin, int dpi,
                                          const std::string& title, const ClickHandler& on_click) {
  return std::make_unique<ShownFormFltk>(layout, origin, dpi, title, on_click);
}

Fl_Window* WidgetOf(ShownForm* form) {
  return form != nullptr ? static_cast<ShownFormFltk*>(form)->Widget() : nullptr;
}

}  // namespace tunzo
