// Fuzz target: integer text against a plain model of its rules.
//
// The model below is written straight from the rules, the slow obvious way
// (it cuts the text into blanks, sign, prefix and digits, and compares
// decimal digits with the limits as text), so that it shares no trick with
// the parser it checks. Every input is checked four ways: the parsed value
// against the model's; StrToInt's error and its message; the text fed in
// pieces, as a script line arrives; and a round trip of the input's first
// four bytes through decimal and hexadecimal text. Each check costs time in
// proportion to the input's length.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/integer_text.h"
#include "fuzz_check.h"

namespace tunzo::fuzz {
namespace {

std::optional<std::int32_t> ModelValue(const std::string& whole) {
  const std::string text = whole.substr(0, whole.find('\0'));
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool minus = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    minus = text[at] == '-';
    ++at;
  }
  bool hex = false;
  if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
    hex = true;
    at += 2;
  } else if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
    hex = true;
    at += 1;
  }
  const std::string digits = text.substr(at);
  if (digits.empty()) return std::nullopt;
  if (digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const std::size_t first_significant = digits.find_first_not_of('0');
  const std::string significant = first_significant == std::string::npos ? "" : digits.substr(first_significant);

  if (hex) {
    if (significant.size() > 8) return std::nullopt;
    std::uint32_t pattern = significant.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
    if (minus) pattern = ~pattern + 1;
    return static_cast<std::int32_t>(pattern);
  }
  const std::string limit = minus ? "2147483648" : "2147483647";
  if (significant.size() > limit.size()) return std::nullopt;
  if (significant.size() == limit.size() && significant > limit) return std::nullopt;
  const long long magnitude = significant.empty() ? 0 : std::stoll(significant);
  return static_cast<std::int32_t>(minus ? -magnitude : magnitude);
}

std::string Shown(std::optional<std::int32_t> value) {
  return value ? std::to_string(*value) : "not integer text";
}

void CheckAgainstModel(const std::string& text) {
  const std::optional<std::int32_t> expected = ModelValue(text);
  const std::optional<std::int32_t> parsed = ParseIntegerText(text);
  if (parsed != expected) {
    Fail("ParseIntegerText(\"" + Escaped(text) + "\") gave " + Shown(parsed) + ", the model " + Shown(expected));
  }

  try {
    const std::int32_t value = StrToInt(text);
    if (!expected || value != *expected) {
      Fail("StrToInt(\"" + Escaped(text) + "\") gave " + std::to_string(value) + ", the model " + Shown(expected));
    }
  } catch (const EConvertError& error) {
    const std::string message = "'" + text.substr(0, text.find('\0')) + "' is not a valid integer value";
    if (expected) Fail("StrToInt(\"" + Escaped(text) + "\") raised, the model " + Shown(expected));
    if (error.Message() != message) Fail("message \"" + Escaped(error.Message()) + "\" for \"" + Escaped(text) + "\"");
  }
}

// Fed in pieces, the text gives what it gives whole, value and message
// alike: one byte at a time, and in pieces whose sizes come from the text
// itself, so that over many inputs every split is tried while each input
// costs time in proportion to its length.
void CheckInPieces(const std::string& text) {
  const std::optional<std::int32_t> whole = ParseIntegerText(text);
  const std::string message = "'" + text.substr(0, text.find('\0')) + "' is not a valid integer value";
  std::uint32_t state = 2166136261u;  // FNV-1a over the text: the piece sizes
  for (const char c : text) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
  for (const bool byte_by_byte : {true, false}) {
    PiecewiseIntegerText pieces;
    std::string splits;  // where the text was cut, for the report
    for (std::size_t at = 0; at < text.size();) {
      std::size_t size = 1;
      if (!byte_by_byte) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        size = 1 + state % 9;
      }
      size = std::min(size, text.size() - at);
      pieces.Append(std::string_view(text).substr(at, size));
      at += size;
      splits += std::to_string(at) + " ";
    }
    const auto where = [&] { return "\"" + Escaped(text) + "\" cut at " + splits.substr(0, 200); };
    try {
      const std::int32_t value = pieces.ToInt();
      if (whole != value) Fail(where() + " gave " + std::to_string(value) + ", whole " + Shown(whole));
    } catch (const EConvertError& error) {
      if (whole) Fail(where() + " raised, whole " + Shown(whole));
      if (error.Message() != message) Fail(where() + ": message \"" + Escaped(error.Message()) + "\"");
    }
  }
}

// Any 32-bit value survives being written as decimal text, as "$" and eight
// hexadecimal digits, and as that pattern negated.
void CheckRoundTrip(std::int32_t value) {
  const auto pattern = static_cast<std::uint32_t>(value);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", pattern);
  const struct {
    std::string text;
    std::int32_t value;
  } forms[] = {
      {std::to_string(value), value},
      {std::string("$") + hex, value},
      {std::string("  -0x") + hex, static_cast<std::int32_t>(0u - pattern)},
  };
  for (const auto& form : forms) {
    const std::optional<std::int32_t> parsed = ParseIntegerText(form.text);
    if (parsed != form.value) {
      Fail("round trip of " + std::to_string(value) + " through \"" + form.text + "\" gave " + Shown(parsed));
    }
  }
}

}  // namespace
}  // namespace tunzo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tunzo::fuzz::CheckAgainstModel(text);
  tunzo::fuzz::CheckInPieces(text);
  if (size >= 4) {
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    tunzo::fuzz::CheckRoundTrip(value);
  }
  return 0;
}
