#include "core/text_wrap.h"

#include <gtest/gtest.h>

namespace tunzo {
namespace {

// Every character 1 pixel wide (a UTF-8 sequence is one character; an
// invalid byte one too), except "W", which is 3.
int Width(std::string_view piece) {
  int width = 0;
  for (const char c : piece) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // a continuation byte
    width += c == 'W' ? 3 : 1;
  }
  return width;
}

using Lines = std::vector<std::string>;

TEST(WrapTextTest, BreaksAtBlanksAndInsideWordsTooWideForTheBox) {
  const struct {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"", 5, {}},
      {"short", 5, {"short"}},
      {"two words", 5, {"two", "words"}},
      {"two words", 9, {"two words"}},
      // The report's own line ends, CR LF, end lines; the last gives no empty line.
      {"one\r\ntwo\r\n", 10, {"one", "two"}},
      {"a\n\nb", 10, {"a", "", "b"}},
      // A word wider than the box breaks at the edge.
      {"'7777777777'", 5, {"'7777", "77777", "7'"}},
      {"x '1234567' is", 5, {"x", "'1234", "567'", "is"}},
      // The blank at a break is the one not shown; others stay.
      {"ab  cd", 3, {"ab ", "cd"}},
      {"ab cd ef", 5, {"ab cd", "ef"}},
      // UTF-8 sequences stay whole; an invalid byte is a character alone.
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"\xFF\xFF\xFF", 2, {"\xFF\xFF", "\xFF"}},
      // A character wider than the box stands alone.
      {"aWb", 2, {"a", "W", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width, Width), c.lines) << c.text;
}

// A double-byte code page: a lead byte and the byte after it are one
// character, never parted at a break.
TEST(WrapTextTest, DoubleByteCharactersStayWhole) {
  const auto lead_byte_rule = [](std::string_view text) -> std::size_t {
    return static_cast<unsigned char>(text[0]) >= 0x81 ? 2 : 1;
  };
  const auto bytes = [](std::string_view piece) { return static_cast<int>(piece.size()); };
  EXPECT_EQ(WrapText("a\x82\xA0\x82\xA0", 4, bytes, lead_byte_rule), (Lines{"a\x82\xA0", "\x82\xA0"}));
}

TEST(BlanksForTabsTest, TabsReachTheNextStopOfTheirLine) {
  const struct {
    const char* text;
    const char* blanked;
  } cases[] = {
      {"", ""},
      {"no tab", "no tab"},
      {"\t", "        "},
      {"a\tb", "a       b"},
      {"1234567\t8", "1234567 8"},
      {"12345678\tx", "12345678        x"},
      {"\t\tx", "                x"},
      // Each line counts its columns from its own start.
      {"abc\r\n\tx", "abc\r\n        x"},
      {"abc\n\tx", "abc\n        x"},
      // A character of several bytes is one column.
      {"\xC3\xA9\tx", "\xC3\xA9       x"},
  };
  for (const auto& c : cases) EXPECT_EQ(BlanksForTabs(c.text), c.blanked) << c.text;
  // A lead byte and its trail byte are one column in a double-byte code page.
  const auto lead_byte_rule = [](std::string_view text) -> std::size_t {
    return static_cast<unsigned char>(text[0]) >= 0x81 ? 2 : 1;
  };
  EXPECT_EQ(BlanksForTabs("\x82\xA0\tx", lead_byte_rule), "\x82\xA0       x");
}

// A view that draws a tab wider than a measure of it breaks the lines given
// it again, and the rows past its height are lost. With blanks for tabs,
// every line measured is a line shown: none holds a tab, none is wider than
// the box, and every character but the blanks is there, in order.
TEST(BlanksForTabsTest, WrappedLinesOfTabbedTextHoldEveryCharacter) {
  const auto without_blanks = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
  };
  // The report's end, which a view that wrapped again lost.
  const std::string report_end = "' is not a valid integer value.";
  const char* texts[] = {
      "Exception EConvertError in module Tunzo.exe at 00001234.\r\n'1\t\t\t2\t\t\t3",
      "'\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t7",
      "'\tWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\tW",
      "'   \t   \t blanks \t\t  around  \t",
      "'77777777777777777777777777777777777777777777777777777777777\t",
  };
  for (const char* start : texts) {
    const std::string text = start + report_end;
    for (const int width : {5, 12, 40}) {
      const Lines lines = WrapText(BlanksForTabs(text), width, Width);
      std::string joined;
      for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\t'), std::string::npos) << text;
        EXPECT_LE(Width(line), width) << line;
        joined += line;
      }
      EXPECT_EQ(without_blanks(joined), without_blanks(text)) << "width " << width;
    }
  }
}

TEST(WrapTextTest, LongTextLosesNothing) {
  // A 20,000-byte word, then words: every character but the blank at the
  // one break is kept, in order, and no line is wider than the box.
  const std::string text = "'" + std::string(20000, '7') + "' is not";
  const Lines lines = WrapText(text, 90, Width);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(Width(line), 90);
    joined += line;
  }
  EXPECT_EQ(lines.size(), (text.size() + 89) / 90);
  EXPECT_TRUE(joined == text) << "the text changed";
}

}  // namespace
}  // namespace tunzo
