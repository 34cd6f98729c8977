#include "core/text_wrap.h"

#include "core/printable_text.h"

namespace tunzo {
namespace {

std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const std::size_t length = Utf8SequenceLength(text, i);
  return length == 0 ? 1 : length;
}

// Appends the lines of one line of the text (no line end in it).
void WrapLine(std::string_view line, int max_width, const WidthOfText& width_of, std::vector<std::string>& lines) {
  if (line.empty()) {
    lines.emplace_back();
    return;
  }
  std::size_t start = 0;
  while (start < line.size()) {
    // The longest run of whole characters from start that fits.
    std::size_t end = start;
    std::size_t last_blank = std::string_view::npos;
    while (end < line.size()) {
      const std::size_t next = end + CharacterLength(line, end);
      if (width_of(line.substr(start, next - start)) > max_width) break;
      if (line[end] == ' ') last_blank = end;
      end = next;
    }
    if (end == line.size()) {
      lines.emplace_back(line.substr(start));
      return;
    }
    if (line[end] == ' ') {
      // The first character that does not fit is a blank: the break.
      lines.emplace_back(line.substr(start, end - start));
      start = end + 1;
    } else if (last_blank != std::string_view::npos && last_blank > start) {
      lines.emplace_back(line.substr(start, last_blank - start));
      start = last_blank + 1;
    } else {
      // A word wider than the box: broken at the edge, at least one
      // character a line so that the text always moves on.
      if (end == start) end += CharacterLength(line, start);
      lines.emplace_back(line.substr(start, end - start));
      start = end;
    }
  }
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int max_width, const WidthOfText& width_of) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    WrapLine(line, max_width, width_of, lines);
    start = end + 1;
  }
  return lines;
}

}  // namespace tunzo
