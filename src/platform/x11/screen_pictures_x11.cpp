#include "platform/x11/screen_pictures_x11.h"

#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdint>

namespace tunzo {
namespace {

// The part of libpng's simplified interface this file uses, declared from
// its documented layout (version 1 of the image structure).
struct PngImage {
  void* opaque = nullptr;
  std::uint32_t version = 1;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t format = 0;
  std::uint32_t flags = 0;
  std::uint32_t colormap_entries = 0;
  std::uint32_t warning_or_error = 0;
  char message[64] = {};
};
constexpr std::uint32_t kPngFormatRgb = 2;  // colour, no alpha, 8 bits each
using WriteToMemory = int (*)(PngImage*, void*, std::size_t*, int, const void*, std::int32_t, const void*);
using FreeImage = void (*)(PngImage*);

// One colour channel of a pixel, from its mask in the visual, as 8 bits.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long maximum = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255UL / maximum);
}

}  // namespace

ScreenPicturesX11::~ScreenPicturesX11() {
  if (png_library_ != nullptr) dlclose(png_library_);
}

std::optional<Picture> ScreenPicturesX11::ReadArea(const ScreenArea& area) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  Picture picture{area.width, area.height, {}};
  picture.rgb.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 3);
  for (std::int32_t y = 0; y < area.height; ++y) {
    for (std::int32_t x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.rgb.push_back(Channel(pixel, image->red_mask));
      picture.rgb.push_back(Channel(pixel, image->green_mask));
      picture.rgb.push_back(Channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return picture;
}

std::optional<std::string> ScreenPicturesX11::EncodePng(const Picture& picture) {
  if (png_library_ == nullptr) png_library_ = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
  if (png_library_ == nullptr) return std::nullopt;
  const auto write = reinterpret_cast<WriteToMemory>(dlsym(png_library_, "png_image_write_to_memory"));
  const auto free_image = reinterpret_cast<FreeImage>(dlsym(png_library_, "png_image_free"));
  if (write == nullptr || free_image == nullptr) return std::nullopt;
  PngImage image;
  image.width = static_cast<std::uint32_t>(picture.width);
  image.height = static_cast<std::uint32_t>(picture.height);
  image.format = kPngFormatRgb;
  // Once for the size, once into a buffer of that size. The file is
  // written by the caller, which opens it safely: libpng's own writer
  // would open the name with a plain fopen, following any link there.
  std::size_t size = 0;
  std::optional<std::string> png;
  if (write(&image, nullptr, &size, 0, picture.rgb.data(), picture.width * 3, nullptr) != 0 && size > 0) {
    png.emplace(size, '\0');
    if (write(&image, png->data(), &size, 0, picture.rgb.data(), picture.width * 3, nullptr) == 0) {
      png.reset();
    } else {
      png->resize(size);
    }
  }
  free_image(&image);
  return png;
}

}  // namespace tunzo
