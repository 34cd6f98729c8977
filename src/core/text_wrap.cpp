#include "core/text_wrap.h"

#include <algorithm>

#include "core/printable_text.h"

namespace tunzo {
namespace {

std::size_t Utf8CharacterLength(std::string_view text) {
  const std::size_t length = Utf8SequenceLength(text, 0);
  return length == 0 ? 1 : length;
}

// Appends the lines of one line of the text (no line end in it).
void WrapLine(std::string_view line, int max_width, const WidthOfText& width_of, CharacterLength length_of,
              std::vector<std::string>& lines) {
  const auto length_at = [&](std::string_view text, std::size_t i) {
    return std::clamp<std::size_t>(length_of(text.substr(i)), 1, text.size() - i);
  };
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
      const std::size_t next = end + length_at(line, end);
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
      if (end == start) end += length_at(line, start);
      lines.emplace_back(line.substr(start, end - start));
      start = end;
    }
  }
}

}  // namespace

std::string BlanksForTabs(std::string_view text, CharacterLength character_length) {
  if (character_length == nullptr) character_length = Utf8CharacterLength;
  std::string blanked;
  blanked.reserve(text.size());
  int column = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\t') {
      const int blanks = kTabColumns - column % kTabColumns;
      blanked.append(static_cast<std::size_t>(blanks), ' ');
      column += blanks;
      ++i;
      continue;
    }
    const std::size_t length = std::clamp<std::size_t>(character_length(text.substr(i)), 1, text.size() - i);
    blanked.append(text.substr(i, length));
    column = c == '\n' || c == '\r' ? 0 : column + 1;
    i += length;
  }
  return blanked;
}

std::vector<std::string> WrapText(std::string_view text, int max_width, const WidthOfText& width_of,
                                  CharacterLength character_length) {
  if (character_length == nullptr) character_length = Utf8CharacterLength;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    WrapLine(line, max_width, width_of, character_length, lines);
    start = end + 1;
  }
  return lines;
}

}  // namespace tunzo
