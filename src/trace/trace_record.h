// One record of the trace: one printed line of named fields,
//
//   trace 1502.250 click lines=5-6 client=(10,20) screen=(113,142) class="ClickRecorder" ...
//
// "trace", the milliseconds since the run started (three decimals), the
// record's kind, then name=value fields. A value is a decimal number, a
// point "(x,y)", or a text Quoted (core/printable_text.h): in double
// quotes, a double quote or a backslash preceded by a backslash, and every
// byte printing would not show as itself written \xNN (as all printed text
// is). Nothing else ever holds a blank, so a script splits a record on the
// blanks outside quotes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/geometry.h"

namespace tunzo {

class TraceRecord {
 public:
  // elapsed_microseconds: since the run started; kind: one word.
  TraceRecord(std::int64_t elapsed_microseconds, std::string_view kind);

  // The script's line, or lines first-last.
  TraceRecord& Lines(int first, int last);
  TraceRecord& Number(std::string_view name, std::int64_t value);
  // Milliseconds from microseconds, with three decimals.
  TraceRecord& Milliseconds(std::string_view name, std::int64_t microseconds);
  TraceRecord& Point(std::string_view name, std::int32_t x, std::int32_t y);
  TraceRecord& Text(std::string_view name, std::string_view text);

  // The record without its line end.
  const std::string& Line() const { return line_; }

 private:
  void Name(std::string_view name);

  std::string line_;
};

// microseconds as milliseconds with three decimals: "1502.250", "-0.005".
std::string MillisecondsText(std::int64_t microseconds);

}  // namespace tunzo
