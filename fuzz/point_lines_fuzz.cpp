// Fuzz target: the recorder's rewrite of the four points into a script of
// any bytes, checked against the line model the run reads by.
//
// Input layout: bytes 0 to 31 are the four points (X, Y of each, 32-bit
// little-endian), the rest is the file. Checked, reading the rewritten file
// with the model: its lines 1 to 17 are the original's, except that the
// eight point lines read as the points' decimal numbers; past line 17 every
// byte is as it was. Byte by byte, every line that holds no point is as it
// was (its line end too), and a point line keeps what the run does not read
// as its number: its line end (carriage returns and line feed), or its
// Ctrl-Z and all after it on that line. Lines the file lacks are added, each
// ended as the file's first line is.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/point_lines.h"
#include "fuzz_check.h"
#include "script_model.h"

namespace tunzo::fuzz {
namespace {

constexpr int kLastLine = 17;

// The file's raw lines: each from its first byte to just past its line feed
// (or to the file's end).
std::vector<std::string_view> RawLines(std::string_view file, const std::vector<ModelLine>& lines) {
  std::vector<std::string_view> raw;
  std::size_t begin = 0;
  for (const ModelLine& line : lines) {
    raw.push_back(file.substr(begin, line.end - begin));
    begin = line.end;
  }
  return raw;
}

// The number each line 1 to 17 must read as after the rewrite; empty for a
// line that holds no point.
std::array<std::string, kLastLine> PointTexts(const std::array<ClientPoint, 4>& points) {
  std::array<std::string, kLastLine> texts;
  for (std::size_t click = 0; click < points.size(); ++click) {
    const auto x_line = static_cast<std::size_t>(kClickLines[click] - 1);
    texts[x_line] = std::to_string(points[click].x);
    texts[x_line + 1] = std::to_string(points[click].y);
  }
  return texts;
}

// Whether tail, the end of a rewritten point line, is what the run reads
// as nothing: empty, from a Ctrl-Z on, or carriage returns and a line feed.
bool ReadsAsNothing(std::string_view tail) {
  if (tail.empty() || tail.front() == '\x1A') return true;
  const std::size_t other = tail.find_first_not_of('\r');
  return other == std::string_view::npos || (other == tail.size() - 1 && tail.back() == '\n');
}

void CheckRewrite(const std::array<ClientPoint, 4>& points, const std::string& file) {
  const std::string out = WithPointLines(file, points);
  const std::array<std::string, kLastLine> numbers = PointTexts(points);
  const std::vector<ModelLine> before = ModelLines(file);
  const std::vector<ModelLine> after = ModelLines(out);
  const std::vector<std::string_view> raw_before = RawLines(file, before);
  const std::vector<std::string_view> raw_after = RawLines(out, after);
  const std::string where = " for " + Escaped(file) + " giving " + Escaped(out);

  if (after.size() < static_cast<std::size_t>(kLastLine)) Fail("fewer than 17 lines" + where);
  if (before.size() > static_cast<std::size_t>(kLastLine) && after.size() != before.size()) {
    Fail("the count of lines past the 17th changed" + where);
  }
  const std::string_view line_end =
      !raw_before.empty() && raw_before[0].ends_with("\r\n") ? std::string_view("\r\n") : std::string_view("\n");
  for (std::size_t i = 0; i < static_cast<std::size_t>(kLastLine); ++i) {
    const std::string line = " at line " + std::to_string(i + 1) + where;
    const bool point = !numbers[i].empty();
    const std::string expected = point ? numbers[i] : (i < before.size() ? before[i].text : std::string());
    if (after[i].text != expected) Fail("reads " + Escaped(after[i].text) + ", not " + Escaped(expected) + line);
    if (i >= before.size()) {
      // An added line: its text and the first line's line end. The line
      // before it was given a line end if it had none.
      if (raw_after[i] != expected + std::string(line_end)) Fail("an added line is " + Escaped(std::string(raw_after[i])) + line);
      continue;
    }
    std::string_view original = raw_before[i];
    if (i + 1 == before.size() && i + 1 < static_cast<std::size_t>(kLastLine) && !original.ends_with('\n')) {
      // The file's last line, given a line end for the lines added after it.
      if (!raw_after[i].ends_with(line_end)) Fail("the last line got no line end" + line);
      const std::string_view kept = raw_after[i].substr(0, raw_after[i].size() - line_end.size());
      if (!point && kept != original) Fail("the last line's bytes changed" + line);
      if (point && (!kept.starts_with(numbers[i]) || !original.ends_with(kept.substr(numbers[i].size())) ||
                    !ReadsAsNothing(kept.substr(numbers[i].size())))) {
        Fail("the last point line lost bytes" + line);
      }
      continue;
    }
    if (!point) {
      if (raw_after[i] != original) Fail("a line without a point changed its bytes" + line);
      continue;
    }
    // A point line: the number, then a tail of the original that the run
    // reads as nothing; what the number replaced held no Ctrl-Z.
    const std::string_view rewritten = raw_after[i];
    if (!rewritten.starts_with(numbers[i])) Fail("no number first" + line);
    const std::string_view tail = rewritten.substr(numbers[i].size());
    if (!original.ends_with(tail) || !ReadsAsNothing(tail)) Fail("a kept tail " + Escaped(std::string(tail)) + line);
    const std::string_view replaced = original.substr(0, original.size() - tail.size());
    if (replaced.find('\x1A') != std::string_view::npos) Fail("a Ctrl-Z was replaced" + line);
    if (tail.empty() && !original.empty() && original.back() == '\r') Fail("a carriage return at the end was lost" + line);
  }
  // Past line 17, every byte as it was.
  if (before.size() > static_cast<std::size_t>(kLastLine)) {
    const std::size_t from_before = before[kLastLine - 1].end, from_after = after[kLastLine - 1].end;
    if (std::string_view(out).substr(from_after) != std::string_view(file).substr(from_before)) {
      Fail("bytes past line 17 changed" + where);
    }
  }
}

std::int32_t Int32At(const std::uint8_t* data) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                   static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
}

}  // namespace
}  // namespace tunzo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kPointBytes = 32;
  if (size < kPointBytes) return 0;
  std::array<tunzo::ClientPoint, 4> points{};
  for (std::size_t click = 0; click < points.size(); ++click) {
    points[click] = {tunzo::fuzz::Int32At(data + 8 * click), tunzo::fuzz::Int32At(data + 8 * click + 4)};
  }
  tunzo::fuzz::CheckRewrite(points, std::string(reinterpret_cast<const char*>(data) + kPointBytes, size - kPointBytes));
  return 0;
}
