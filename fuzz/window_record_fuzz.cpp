// Fuzz target: the window file's reader fed arbitrary bytes.
//
// Checked: the reader never crashes or hangs; an error names a line the
// file has (or 0, the file as a whole); and whatever it accepts, the writer
// writes as text that reads back as the same record, with either line end.
#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "core/window_record.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tunzo;
  const std::string file(reinterpret_cast<const char*>(data), size);
  const auto result = ReadWindowRecord(file);
  if (const auto* error = std::get_if<WindowRecordError>(&result)) {
    const auto lines = static_cast<int>(std::count(file.begin(), file.end(), '\n')) + 1;
    if (error->line < 0 || error->line > lines || error->message.empty()) {
      fuzz::Fail("error at line " + std::to_string(error->line) + " of a " + std::to_string(lines) +
                 "-line file \"" + fuzz::Escaped(file) + "\"");
    }
    return 0;
  }
  const WindowRecord& record = std::get<WindowRecord>(result);
  for (const char* line_end : {"\n", "\r\n"}) {
    const std::string written = WindowRecordText(record, line_end);
    const auto again = ReadWindowRecord(written);
    if (!std::holds_alternative<WindowRecord>(again) || std::get<WindowRecord>(again) != record) {
      fuzz::Fail("\"" + fuzz::Escaped(file) + "\" was written as \"" + fuzz::Escaped(written) +
                 "\", which does not read back as the same record");
    }
  }
  return 0;
}
