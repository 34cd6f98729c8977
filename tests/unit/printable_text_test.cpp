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

// Characters that reorder or hide the text around them are shown as their
// bytes: "invoice_", U+202E, "gnp.exe" would read "invoice_exe.png".
TEST(PrintableTextTest, EscapesFormatCharactersThatReorderOrHideText) {
  const PrintableCase cases[] = {
      {"invoice_\xE2\x80\xAEgnp.exe", "invoice_\\xE2\\x80\\xAEgnp.exe"},
      {"a\xE2\x80\xAA" "b\xE2\x80\xAC" "c", "a\\xE2\\x80\\xAAb\\xE2\\x80\\xACc"},  // U+202A, U+202C
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\xE2\\x81\\xA6x\\xE2\\x81\\xA9"},      // isolates U+2066, U+2069
      {"\xE2\x80\x8E\xE2\x80\x8F", "\\xE2\\x80\\x8E\\xE2\\x80\\x8F"},      // LRM, RLM
      {"\xD8\x9C", "\\xD8\\x9C"},                                          // U+061C Arabic letter mark
      {"pay\xE2\x80\x8Bpal", "pay\\xE2\\x80\\x8Bpal"},                      // zero-width space
      {"\xE2\x80\x8C\xE2\x80\x8D", "\\xE2\\x80\\x8C\\xE2\\x80\\x8D"},      // ZWNJ, ZWJ
      {"\xE2\x81\xA0", "\\xE2\\x81\\xA0"},                                  // word joiner
      {"\xEF\xBB\xBFtitle", "\\xEF\\xBB\\xBFtitle"},                        // U+FEFF
      {"so\xC2\xAD" "ft", "so\\xC2\\xADft"},                                    // soft hyphen
      {"\xF3\xA0\x81\x81", "\\xF3\\xA0\\x81\\x81"},                      // a tag character, U+E0041
      // Neighbours that only look alike stay as they are.
      {"\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xB0", "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xB0"},  // U+2010, U+202F, U+2070
      {"\xE2\x9D\xA4\xEF\xB8\x8F", "\xE2\x9D\xA4\xEF\xB8\x8F"},      // a heart with its variation selector
      {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},  // Arabic letters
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
