/*
 * Builds a trace line by appending to one string: the constructor writes the leading word, the
 * time and the kind, and each field method adds a blank, a name, an equals sign and a value. Field
 * methods return the record itself, so calls chain and fields stand in call order.
 */
#include "trace/trace_record.h"

#include "core/printable_text.h"

namespace tunzo {

std::string MillisecondsText(std::int64_t microseconds) {
  std::string text;
  if (microseconds < 0) text += '-';
  // Negating after the cast to unsigned gives the right magnitude even for the smallest int64,
  // whose negation overflows the signed type.
  const std::uint64_t magnitude = microseconds < 0 ? 0 - static_cast<std::uint64_t>(microseconds)
                                                   : static_cast<std::uint64_t>(microseconds);
  text += std::to_string(magnitude / 1000);
  text += '.';
  const std::string fraction = std::to_string(magnitude % 1000);
  // The remainder is padded to three digits: 5 microseconds leave "5", which becomes "005", so the
  // text is "0.005".
  text.append(3 - fraction.size(), '0');
  text += fraction;
  return text;
}

TraceRecord::TraceRecord(std::int64_t elapsed_microseconds, std::string_view kind) : line_("trace ") {
  line_ += MillisecondsText(elapsed_microseconds);
  line_ += ' ';
  line_ += kind;
}

void TraceRecord::Name(std::string_view name) {
  line_ += ' ';
  line_ += name;
  line_ += '=';
}

TraceRecord& TraceRecord::Lines(int first, int last) {
  Name(first == last ? "line" : "lines");
  line_ += std::to_string(first);
  if (first != last) {
    line_ += '-';
    line_ += std::to_string(last);
  }
  return *this;
}

TraceRecord& TraceRecord::Number(std::string_view name, std::int64_t value) {
  Name(name);
  line_ += std::to_string(value);
  return *this;
}

TraceRecord& TraceRecord::Milliseconds(std::string_view name, std::int64_t microseconds) {
  Name(name);
  line_ += MillisecondsText(microseconds);
  return *this;
}

TraceRecord& TraceRecord::Point(std::string_view name, std::int32_t x, std::int32_t y) {
  Name(name);
  line_ += '(';
  line_ += std::to_string(x);
  line_ += ',';
  line_ += std::to_string(y);
  line_ += ')';
  return *this;
}

TraceRecord& TraceRecord::Text(std::string_view name, std::string_view text) {
  Name(name);
  line_ += Quoted(text);
  return *this;
}

}  // namespace tunzo
