// The toolkit module's entry: FLTK started on the program's X connection.
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/Xfixes.h>

#include <cstring>
#include <type_traits>

#include "platform/fltk/error_box_fltk.h"
#include "platform/x11/screen_resolution_x11.h"
#include "platform/fltk/shown_form_fltk.h"
#include "platform/fltk/toolkit_module.h"
#include "platform/fltk/window_icon.h"

namespace tunzo {
namespace {

class ToolkitFltk final : public Toolkit {
 public:
  std::unique_ptr<ShownForm> BuildForm(const FormLayout& layout, ScreenPoint origin, const std::string& title,
                                       const ClickHandler& on_click) override {
    return BuildShownForm(layout, origin, ScreenDpi(fl_display), title, on_click);
  }
  void ShowErrorBox(const std::string& caption, const std::string& text, ShownForm* owner) override {
    tunzo::ShowErrorBox(caption, text, WidgetOf(owner));
  }
  void ShowCursor(bool show) override {
    const Window root = DefaultRootWindow(fl_display);
    if (show) {
      XFixesShowCursor(fl_display, root);
    } else {
      XFixesHideCursor(fl_display, root);
    }
    XFlush(fl_display);
  }
};

}  // namespace
}  // namespace tunzo

extern "C" __attribute__((visibility("default"))) tunzo::Toolkit* tunzo_open_toolkit(const char* program_version,
                                                                                    Display* display) {
  // Both sides pass C++ objects across: only the program built with this
  // module may use it.
  if (program_version == nullptr || std::strcmp(program_version, TUNZO_VERSION) != 0) return nullptr;
  static tunzo::ToolkitFltk toolkit;
  static bool started = false;
  if (!started) {
    started = true;
    fl_open_display(display);
    Fl::background(240, 240, 240);  // the button-face grey of the designed window
    tunzo::InstallWindowIcon();
  }
  return &toolkit;
}

static_assert(std::is_same_v<decltype(&tunzo_open_toolkit), tunzo::OpenToolkitFunction>,
              "the entry has the type the program looks it up by");
