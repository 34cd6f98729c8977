#include "platform/x11/form_window_x11.h"

namespace tunzo {
namespace {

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
  if (window_ == nullptr || !window_->Shown()) {
    return hidden_origin_;
  }
  int x = 0;
  int y = 0;
  Window child;
  XTranslateCoordinates(display_, window_->XWindow(), DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y};
}

void FormWindowX11::Hide() {
  if (window_ != nullptr) window_->Hide();
}

std::string FormWindowX11::ControlText(std::string_view control) const {
  if (window_ != nullptr) {
    if (std::optional<std::string> text = window_->FieldText(control)) return *text;
  }
  for (const ControlLayout& designed : layout_.controls) {
    if (designed.name == control) return std::string(designed.text);
  }
  return {};
}

void FormWindowX11::SetControlText(std::string_view control, const std::string& text) {
  if (window_ != nullptr) window_->SetFieldText(control, text);
}

void FormWindowX11::RunUntilClosed(Toolkit& toolkit, const std::string& title, const ClickHandler& on_click) {
  const ScreenPoint designed = ClientOrigin();
  if (window_ == nullptr) window_ = toolkit.BuildForm(layout_, designed, title, on_click);
  // The toolkit maps the window as it creates it, with frame hints of its
  // own, after moving a window that would stick out of the screen onto it.
  // While its connection holds the server, the window manager reads nothing
  // of the window until the frame hints and the designed place (even partly
  // off the screen) are set, so it never sees the toolkit's; showing asks
  // nothing of any other client meanwhile.
  XGrabServer(display_);
  window_->Show();
  const Window shown = window_->XWindow();
  RestrictFrameToMoveAndClose(display_, shown);
  XMoveWindow(display_, shown, designed.x, designed.y);
  XUngrabServer(display_);
  XFlush(display_);
  // From here the shown window stands for the main window: the hidden one
  // would only be a second top-level window of the same program for tools
  // that list windows.
  hidden_window_.reset();
  window_->RunWhileShown();
}

}  // namespace tunzo
