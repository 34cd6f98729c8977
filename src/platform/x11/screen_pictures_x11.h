// The pictures of the clicks on an X display: the screen read with one
// XGetImage, the PNG encoded by libpng, which is loaded only when the first
// picture is written (a run without pictures maps no more libraries).
#pragma once

#include <X11/Xlib.h>

#include "trace/click_pictures.h"

namespace tunzo {

class ScreenPicturesX11 : public ScreenPictures {
 public:
  explicit ScreenPicturesX11(Display* display) : display_(display) {}
  ~ScreenPicturesX11() override;
  ScreenPicturesX11(const ScreenPicturesX11&) = delete;
  ScreenPicturesX11& operator=(const ScreenPicturesX11&) = delete;

  // The default screen's root window's pixels, as its visual lays them out.
  std::optional<Picture> ReadArea(const ScreenArea& area) override;
  // Nothing also when libpng (libpng16.so.16) cannot be loaded.
  std::optional<std::string> EncodePng(const Picture& picture) override;

 private:
  Display* display_;
  void* png_library_ = nullptr;
};

}  // namespace tunzo
