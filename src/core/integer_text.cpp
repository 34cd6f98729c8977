#include "core/integer_text.h"

#include "core/errors.h"

namespace tunzo {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Length of a hexadecimal prefix at the start of text, 0 when there is none.
std::size_t HexPrefixLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return 1;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
  return 0;
}

}  // namespace

std::string_view UpToFirstNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  text = UpToFirstNul(text);
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  text.remove_prefix(i);

  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::size_t prefix = HexPrefixLength(text);
  text.remove_prefix(prefix);
  if (text.empty()) return std::nullopt;

  const int base = prefix > 0 ? 16 : 10;
  // Hexadecimal is a 32-bit pattern; decimal may reach 2^31 only when negated.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return std::nullopt;
  }
  std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = ParseIntegerText(text)) return *value;
  RaiseConvertError(UpToFirstNul(text));
}

}  // namespace tunzo
