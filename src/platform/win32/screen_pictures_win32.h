// The pictures of the clicks on Windows: the screen copied with BitBlt, the
// PNG written by Windows' own imaging component (WIC). Its COM libraries
// are loaded only when the first picture is written, so a run without
// pictures loads nothing more.
#pragma once

#include "trace/click_pictures.h"

namespace tunzo::win32 {

class ScreenPicturesWin32 : public ScreenPictures {
 public:
  ScreenPicturesWin32() = default;
  ~ScreenPicturesWin32() override;
  ScreenPicturesWin32(const ScreenPicturesWin32&) = delete;
  ScreenPicturesWin32& operator=(const ScreenPicturesWin32&) = delete;

  // The screen's pixels, as the desktop shows them.
  std::optional<Picture> ReadArea(const ScreenArea& area) override;
  std::optional<std::string> EncodePng(const Picture& picture) override;

 private:
  bool com_started_ = false;
  void* ole32_ = nullptr;  // HMODULE
};

}  // namespace tunzo::win32
