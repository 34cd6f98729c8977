#include "check/point_lines.h"

#include <algorithm>
#include <vector>

#include "automation/script_steps.h"

namespace tunzo {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1A';

// Where the text a run reads as a line's number lies in the file.
struct NumberSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The number spans of the file's lines, line 1 first, up to max_lines.
// A line's number ends at its Ctrl-Z, or before the carriage returns that
// end it, or at its line feed.
std::vector<NumberSpan> NumberSpans(std::string_view file, int max_lines) {
  std::vector<NumberSpan> spans;
  std::size_t begin = 0;
  while (begin < file.size() && static_cast<int>(spans.size()) < max_lines) {
    const std::size_t feed = std::min(file.find(kLineFeed, begin), file.size());
    std::size_t end = std::min(file.find(kCtrlZ, begin), feed);
    if (end == feed) {
      while (end > begin && file[end - 1] == kCarriageReturn) --end;
    }
    spans.push_back({begin, end});
    begin = feed + 1;
  }
  return spans;
}

std::string_view LineEndOf(std::string_view file) {
  const std::size_t feed = file.find(kLineFeed);
  if (feed != std::string_view::npos && feed > 0 && file[feed - 1] == kCarriageReturn) return "\r\n";
  return "\n";
}

}  // namespace

std::string WithPointLines(std::string_view file, const std::array<ClientPoint, 4>& points) {
  const int last_line = kClickLines.back() + 1;
  std::vector<std::string> numbers(static_cast<std::size_t>(last_line));
  for (std::size_t click = 0; click < points.size(); ++click) {
    const auto x_line = static_cast<std::size_t>(kClickLines[click] - 1);
    numbers[x_line] = std::to_string(points[click].x);
    numbers[x_line + 1] = std::to_string(points[click].y);
  }

  const std::vector<NumberSpan> spans = NumberSpans(file, last_line);
  std::string out;
  out.reserve(file.size() + 64);
  std::size_t copied = 0;
  for (std::size_t line = 0; line < spans.size(); ++line) {
    if (numbers[line].empty()) continue;  // not a point line: copied as it is
    out.append(file.substr(copied, spans[line].begin - copied)).append(numbers[line]);
    copied = spans[line].end;
  }
  out.append(file.substr(copied));

  // Lines the file lacks: the last one present gets its line end first.
  const std::string_view line_end = LineEndOf(file);
  int present = static_cast<int>(spans.size());
  if (present < last_line && !file.empty() && file.back() != kLineFeed) out.append(line_end);
  for (; present < last_line; ++present) {
    out.append(numbers[static_cast<std::size_t>(present)]).append(line_end);
  }
  return out;
}

std::string NewScript(std::string_view command_line, const std::array<ClientPoint, 4>& points,
                      std::string_view line_end) {
  // Line by line: the delays, the title and the launches; the points go in
  // by the same rewrite as into a file of one's own.
  const std::array<std::string_view, 17> lines{
      "0",    "",  command_line, "2000", "", "", "1000", "", "",
      "1000", "",  "0",          "",     "", "1000", "",  "",
  };
  std::string text;
  for (const std::string_view line : lines) text.append(line).append(line_end);
  return WithPointLines(text, points);
}

}  // namespace tunzo
