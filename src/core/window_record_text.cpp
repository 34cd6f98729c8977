// The window file's writer, apart from its reader: only the recorder writes
// the file, and a program that only reads it links none of this.
#include <cstdio>

#include "core/printable_text.h"
#include "core/window_record.h"

namespace tunzo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a value would not read back as itself when written as it stands.
bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return false;
  if (value.front() == '"' || IsBlank(value.front()) || IsBlank(value.back())) return true;
  for (std::size_t i = 0; i < value.size();) {
    const std::size_t length = Utf8SequenceLength(value, i);
    if (length == 0) return true;
    if (length == 1 && (static_cast<unsigned char>(value[i]) < 0x20 || value[i] == 0x7F)) return true;
    i += length;
  }
  return false;
}

std::string Written(std::string_view value) {
  if (!NeedsQuotes(value)) return std::string(value);
  std::string quoted = "\"";
  for (std::size_t i = 0; i < value.size();) {
    const std::size_t length = Utf8SequenceLength(value, i);
    const auto byte = static_cast<unsigned char>(value[i]);
    if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
      ++i;
      continue;
    }
    if (value[i] == '"' || value[i] == '\\') quoted += '\\';
    quoted.append(value.substr(i, length));
    i += length;
  }
  return quoted += '"';
}


}  // namespace

std::string WindowRecordText(const WindowRecord& record, std::string_view line_end) {
  std::string text;
  const auto line = [&](std::string_view content) { text.append(content).append(line_end); };
  line(std::string(kWindowFileHeading) + std::to_string(kWindowFileVersion));
  line("# The windows the four clicks of TUNZO2.CFG were recorded on. A run clicks");
  line("# only where the window under the point has this class and program, and");
  line("# waits for it up to the wait below; the title is kept for the record.");
  line("# Delete this file, or set TUNZO_GUARD=0 for one run, to click without it.");
  line("wait: " + std::to_string(record.wait_seconds) + " s");
  if (record.screen) {
    // The screen's line names no monitors: each has a line of its own.
    line("screen: " + ScreenText(ScreenFacts{record.screen->width, record.screen->height, record.screen->dpi, {}}));
    for (const ScreenRect& monitor : record.screen->monitors) line("monitor: " + MonitorText(monitor));
  }
  for (std::size_t i = 0; i < record.clicks.size(); ++i) {
    const RecordedWindow& click = record.clicks[i];
    line("click " + std::to_string(i + 1) + (click.desktop ? ": no window" : ": window"));
    if (click.desktop) continue;
    if (!click.class_name.empty()) line("  class: " + Written(click.class_name));
    if (!click.program.empty()) line("  program: " + Written(click.program));
    if (!click.title.empty()) line("  title: " + Written(click.title));
  }
  return text;
}

}  // namespace tunzo
