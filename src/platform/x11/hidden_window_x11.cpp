#include "platform/x11/hidden_window_x11.h"

#include <X11/Xutil.h>

namespace tunzo {
namespace {

Window CreateHiddenWindow(Display* display, const FormLayout& layout) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), layout.left, layout.top,
                                            static_cast<unsigned>(layout.client_width),
                                            static_cast<unsigned>(layout.client_height), 0, 0, 0);
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = USPosition | PMinSize | PMaxSize | PWinGravity;
  hints->min_width = hints->max_width = layout.client_width;
  hints->min_height = hints->max_height = layout.client_height;
  hints->win_gravity = NorthWestGravity;  // the position is the frame's outer corner
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
  return window;
}

}  // namespace

HiddenWindowX11::HiddenWindowX11(Display* display, const FormLayout& layout) : layout_(layout) {
  // The window exists only for the question, and only where a window manager
  // would answer it; without one there is no frame, and no window to stand
  // in the stack that every check before a click reads.
  if (!WindowManagerAnswersFrameRequests(display)) return;
  const Window window = CreateHiddenWindow(display, layout);
  frame_known_ = RequestFrameExtents(display, window, frame_);
  XDestroyWindow(display, window);
}

ScreenPoint HiddenWindowX11::ClientOrigin() const {
  return ClientToScreen({frame_.left, frame_.top}, {layout_.left, layout_.top});
}

}  // namespace tunzo
