#include "trace/click_pictures.h"

#include <algorithm>
#include <cstdio>

#include "core/printable_text.h"

namespace tunzo {

ScreenArea PictureArea(ScreenPoint point, std::int32_t screen_width, std::int32_t screen_height) {
  if (point.x < 0 || point.y < 0 || point.x >= screen_width || point.y >= screen_height) return {};
  const std::int32_t left = std::max(0, point.x - kPictureWidth / 2);
  const std::int32_t top = std::max(0, point.y - kPictureHeight / 2);
  const std::int32_t right = std::min(screen_width, point.x - kPictureWidth / 2 + kPictureWidth);
  const std::int32_t bottom = std::min(screen_height, point.y - kPictureHeight / 2 + kPictureHeight);
  return {left, top, right - left, bottom - top};
}

void DrawCrosshair(Picture& picture, std::int32_t x, std::int32_t y) {
  const auto paint = [&picture](std::int32_t px, std::int32_t py) {
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return;
    const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(px)) * 3;
    std::copy(std::begin(kCrosshairRgb), std::end(kCrosshairRgb), picture.rgb.begin() + static_cast<std::ptrdiff_t>(at));
  };
  for (std::int32_t d = -kCrosshairArm; d <= kCrosshairArm; ++d) {
    paint(x + d, y);
    paint(x, y + d);
  }
}

std::string PictureFileName(const std::tm& run_start, int first_line) {
  char name[64];
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-line%02d.png", run_start.tm_year + 1900,
                run_start.tm_mon + 1, run_start.tm_mday, run_start.tm_hour, run_start.tm_min, run_start.tm_sec,
                first_line);
  return name;
}

std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

std::string PictureIndexHtml(const std::string& title, const std::vector<IndexedPicture>& pictures) {
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
  page += HtmlEscaped(PrintableText(title));
  page += "</title>\n<style>figure{margin:1em 0}figcaption{font-family:monospace;white-space:pre-wrap}</style>"
          "</head>\n<body>\n<h1>";
  page += HtmlEscaped(PrintableText(title));
  page += "</h1>\n";
  for (const IndexedPicture& picture : pictures) {
    page += "<figure><img src=\"";
    page += HtmlEscaped(picture.file_name);
    page += "\" alt=\"";
    page += HtmlEscaped(picture.file_name);
    page += "\"><figcaption>";
    page += HtmlEscaped(picture.record);
    page += "</figcaption></figure>\n";
  }
  page += "</body></html>\n";
  return page;
}

}  // namespace tunzo
