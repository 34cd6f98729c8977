#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// Quoted texts in the checker's lines and the trace's records: a backslash
// the text holds never reads as the start of an escape.
TEST(QuotedTest, TellsEscapesFromTheirLookAlikes) {
  using namespace std::string_view_literals;
  const PrintableCase cases[] = {
      {"", R"("")"},
      {"\x1B", R"("\x1B")"},
      {"\\x1B", R"("\\x1B")"},                       // the four characters, not an escape
      {"C:\\Jobs\\", R"("C:\\Jobs\\")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"\\\"", R"("\\\"")"},
      {"a\nb\0c"sv, R"("a\x0Ab\x00c")"},
      {"\xE9\\", R"("\xE9\\")"},                     // a Latin-1 byte before a backslash
      {"\x81\\", R"("\x81\\")"},                     // a double-byte lead byte and its trail 0x5C
      {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},  // UTF-8 stays
      {"\xC2\x9B" "31m", R"("\xC2\x9B31m")"},        // C1 CSI
      {"x\xE2\x80\xAEy\"", R"("x\xE2\x80\xAEy\"")"},  // U+202E, then a quote
  };
  for (const PrintableCase& c : cases) EXPECT_EQ(Quoted(c.given), c.printed) << c.printed;
}

// What Quoted writes reads back as the text, byte for byte: \xNN is a byte,
// \" and \\ are the quote and the backslash, anything else stands for
// itself, except a bare quote, which would end the text early.
std::string Unquoted(std::string_view quoted) {
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '"') return "(a bare quote)";
    if (quoted[i] != '\\') {
      text += quoted[i];
    } else if (quoted[i + 1] == 'x') {
      text += static_cast<char>(std::stoi(std::string(quoted.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      text += quoted[++i];
    }
  }
  return text;
}

TEST(QuotedTest, ReadsBackAsTheTextForAnyBytes) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string given{static_cast<char>(first), static_cast<char>(second), '\\', 'x', '4', '1'};
      const std::string quoted = Quoted(given);
      ASSERT_EQ(quoted.front(), '"');
      ASSERT_EQ(quoted.back(), '"');
      ASSERT_EQ(Unquoted(quoted), given) << quoted;
    }
  }
}

}  // namespace
}  // namespace tunzo
