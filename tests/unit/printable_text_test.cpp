#include "core/printable_text.h"

#include <gtest/gtest.h>

namespace tunzo {
namespace {

struct PrintableCase {
  std::string_view given;
  std::string_view printed;
};

TEST(PrintableTextTest, EscapesControlBytesAndInvalidUtf8Only) {
  using namespace std::string_view_literals;
  const PrintableCase cases[] = {
      {"plain text, 123 $1F4", "plain text, 123 $1F4"},
      {"C:\\Tools\\app.exe", "C:\\Tools\\app.exe"},  // backslashes are ordinary
      {"\x1B]0;OWNED\x07\x1B[2J\x1B[31m fake", "\\x1B]0;OWNED\\x07\\x1B[2J\\x1B[31m fake"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"a\0b"sv, "a\\x00b"},
      {"del\x7F", "del\\x7F"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"caf\xE9", "caf\\xE9"},                        // a Latin-1 byte is not UTF-8
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},            // C1 CSI, as UTF-8
      {"\x9B" "31m", "\\x9B31m"},                     // C1 CSI, as a raw byte
      {"\xC0\xAF", "\\xC0\\xAF"},                     // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},            // a surrogate
      {"\xE2\x82", "\\xE2\\x82"},                     // cut short at the end
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},   // past U+10FFFF
      {"\xE2\x80\xA8", "\xE2\x80\xA8"},               // U+2028 is no terminal control
  };
  for (const PrintableCase& c : cases) {
    EXPECT_EQ(PrintableText(c.given), c.printed) << c.printed;
  }
}

TEST(PrintableTextTest, NoRawControlByteSurvivesAnyByte) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; second += 17) {
      const std::string given{static_cast<char>(first), static_cast<char>(second)};
      for (const char c : PrintableText(given)) {
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << first << " " << second;
      }
    }
  }
}

}  // namespace
}  // namespace tunzo
