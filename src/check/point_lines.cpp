#include "check/point_lines.h"

#include <algorithm>
#include <vector>

#include "automation/script_steps.h"
#include "core/script_reader.h"

namespace tunzo {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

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

  const std::vector<LineSpan> spans = ScriptLineSpans(file, last_line);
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
