// The main window as an unattended run has it: the designed place, with the
// frame the window manager says it would draw around a top-level window
// there (asked with a window made for the question and never mapped). No
// toolkit is involved, so the checker uses it too.
#pragma once

#include <X11/Xlib.h>

#include "core/form_layout.h"
#include "core/geometry.h"
#include "platform/x11/frame_extents_x11.h"

namespace tunzo {

class HiddenWindowX11 {
 public:
  // Asks the window manager for its frame (waiting up to half a second for
  // one that announces the request).
  HiddenWindowX11(Display* display, const FormLayout& layout);
  HiddenWindowX11(const HiddenWindowX11&) = delete;
  HiddenWindowX11& operator=(const HiddenWindowX11&) = delete;

  // Screen pixels of the client area's top-left corner: the designed outer
  // corner plus the frame's left and top sizes.
  ScreenPoint ClientOrigin() const;
  const FrameExtents& Frame() const { return frame_; }
  // Whether a window manager answered the frame request.
  bool FrameKnown() const { return frame_known_; }

 private:
  const FormLayout& layout_;
  FrameExtents frame_;
  bool frame_known_ = false;
};

}  // namespace tunzo
