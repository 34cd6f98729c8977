// The window file: what the writer writes reads back as itself, a file a
// person wrote reads as meant, and every malformed line is named.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "core/window_record.h"

namespace tunzo {
namespace {

WindowRecord Read(const std::string& text) {
  const auto result = ReadWindowRecord(text);
  if (const auto* error = std::get_if<WindowRecordError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<WindowRecord>(result);
}

TEST(WindowRecord, WrittenTextReadsBackAsItself) {
  WindowRecord record;
  record.wait_seconds = 7;
  record.screen = ScreenFacts{2560, 1024, 120, {{0, 0, 1280, 1024}, {1280, -200, 1280, 1024}}};
  // Values that would not survive being written as they stand, beside a
  // Windows path that must stay readable (its backslashes unescaped).
  record.clicks[0] = {false, "Notepad", "C:\\Windows\\notepad.exe", "Untitled - Notepad"};
  record.clicks[1] = {true, "", "", ""};
  record.clicks[2] = {false, "\"quoted\"", "/opt/a b/prog ", "line\nbreak\t\x01 and \xFF bad UTF-8 \\x41"};
  record.clicks[3] = {false, "Tk", "", "  Gr\xC3\xBC\xC3\x9F "};
  for (const char* line_end : {"\n", "\r\n"}) {
    const std::string text = WindowRecordText(record, line_end);
    EXPECT_NE(text.find("program: C:\\Windows\\notepad.exe" + std::string(line_end)), std::string::npos) << text;
    EXPECT_EQ(Read(text), record) << text;
  }
}

TEST(WindowRecord, HandWrittenFileReadsAsMeant) {
  const WindowRecord record = Read(
      "\xEF\xBB\xBFTunzo windows 1\r\n"
      "# made by hand\r\n"
      "\r\n"
      "click 3: no window\r\n"
      "click 1: window\r\n"
      "\tclass:   xterm   \r\n"
      "click 2: window\r\n"
      "  title: only a title: with a colon\r\n"
      "click 4: window\r\n"
      "  program: \"\"\r\n"
      "monitor: 800 x 600 at -800, 0\n"
      "screen: 1024 x 768 at 96 dpi\n"
      "monitor: 1024 x 768 at 0, 0");
  EXPECT_EQ(record.wait_seconds, kDefaultWindowWaitSeconds);
  ASSERT_TRUE(record.screen);
  EXPECT_EQ(*record.screen, (ScreenFacts{1024, 768, 96, {{-800, 0, 800, 600}, {0, 0, 1024, 768}}}));
  EXPECT_EQ(record.clicks[0], (RecordedWindow{false, "xterm", "", ""}));
  EXPECT_EQ(record.clicks[1], (RecordedWindow{false, "", "", "only a title: with a colon"}));
  EXPECT_TRUE(record.clicks[2].desktop);
  EXPECT_EQ(record.clicks[3], RecordedWindow{});
  EXPECT_FALSE(Read("Tunzo windows 1\nwait: 0\nclick 1: window\nclick 2: window\nclick 3: window\nclick 4: window\n")
                   .screen);
}

TEST(WindowRecord, MalformedFilesNameTheLine) {
  const std::string clicks = "click 1: window\nclick 2: window\nclick 3: window\nclick 4: window\n";
  struct Case {
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"", 0, "empty"},
      {"Tunzo windows\n" + clicks, 1, "first line"},
      {"tunzo windows 1\n" + clicks, 1, "first line"},
      {"Tunzo windows 2\n" + clicks, 1, "version 2 is newer"},
      {"Tunzo windows 1\n" + clicks + "colour: blue\n", 6, "unknown key \"colour\""},
      {"Tunzo windows 1\nno colon here\n" + clicks, 2, "KEY: VALUE"},
      {"Tunzo windows 1\n" + clicks + "click 2: window\n", 6, "click 2 is given twice"},
      {"Tunzo windows 1\nclick 1: window\nclick 2: window\nclick 3: window\n", 0, "click 4 is missing"},
      {"Tunzo windows 1\nclick 1: maybe\n", 2, "\"window\" or \"no window\""},
      {"Tunzo windows 1\nclass: x\n" + clicks, 2, "before any click"},
      {"Tunzo windows 1\nclick 1: no window\nclass: x\n", 3, "no window"},
      {"Tunzo windows 1\nclick 1: window\nclass: x\nclass: y\n", 4, "class is given twice"},
      {"Tunzo windows 1\nwait: 1\nwait: 2\n" + clicks, 3, "wait is given twice"},
      {"Tunzo windows 1\nwait: -1\n" + clicks, 2, "wait (seconds) must be a whole number"},
      {"Tunzo windows 1\nwait: 86401 s\n" + clicks, 2, "from 0 to 86400"},
      {"Tunzo windows 1\nwait: 99999999999999999999\n" + clicks, 2, "whole number"},
      {"Tunzo windows 1\nscreen: 1280x1024\n" + clicks, 2, "WIDTH x HEIGHT at DPI dpi"},
      {"Tunzo windows 1\nscreen: 0 x 1024 at 96 dpi\n" + clicks, 2, "screen's width"},
      {"Tunzo windows 1\nscreen: 1 x 1 at 9 dpi\nscreen: 1 x 1 at 9 dpi\n" + clicks, 3, "twice"},
      {"Tunzo windows 1\nmonitor: 1 x 1 at 0 0\n" + clicks, 2, "WIDTH x HEIGHT at X, Y"},
      {"Tunzo windows 1\nmonitor: 1 x 1 at 0, 0\n" + clicks, 0, "without a screen line"},
      {"Tunzo windows 1\nclick 1: window\ntitle: \"open\n", 3, "must end with a double quote"},
      {"Tunzo windows 1\nclick 1: window\ntitle: \"a\"b\"\n", 3, "inside quoted text"},
      {"Tunzo windows 1\nclick 1: window\ntitle: \"\\q\"\n", 3, "unknown escape"},
      {"Tunzo windows 1\nclick 1: window\ntitle: \"\\x4\"\n", 3, "two hexadecimal digits"},
      {"Tunzo windows 1\nclick 1: window\ntitle: \"\\xZZ\"\n", 3, "two hexadecimal digits"},
      {"Tunzo windows 1\n" + clicks + std::string(kMaxWindowFileSize, '#'), 0, "larger than 256 KiB"},
  };
  for (const Case& c : cases) {
    const auto result = ReadWindowRecord(c.text);
    const auto* error = std::get_if<WindowRecordError>(&result);
    ASSERT_NE(error, nullptr) << c.text.substr(0, 80);
    EXPECT_EQ(error->line, c.line) << c.text.substr(0, 80) << ": " << error->message;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << error->message;
  }
}

// The messages joined from pieces (names, numbers, the reader's own
// version), whole: a piece left out or doubled shows here.
TEST(WindowRecord, MessagesJoinedFromPiecesReadWhole) {
  const std::string clicks = "click 1: window\nclick 2: window\nclick 3: window\nclick 4: window\n";
  const std::pair<std::string, std::string> cases[] = {
      {"Tunzo windows\n" + clicks, "the first line must be \"Tunzo windows 1\""},
      {"Tunzo windows 2\n" + clicks, "version 2 is newer than this Tunzo reads (1)"},
      {"Tunzo windows 1\nwait: 86401 s\n" + clicks, "wait (seconds) must be a whole number from 0 to 86400, not \"86401\""},
      {"Tunzo windows 1\nmonitor: 1 x 1 at -1048577, 0\nscreen: 1 x 1 at 96 dpi\n" + clicks,
       "a monitor's X must be a whole number from 0 to 1048576, not \"1048577\""},
      {"Tunzo windows 1\n" + clicks + "col\tour: blue\n",
       "unknown key \"col\\x09our\" (known: wait, screen, monitor, click 1 to click 4, class, program, title)"},
      {"Tunzo windows 1\nclick 1: window\nclick 2: window\nclick 3: window\n", "click 4 is missing"},
      {"Tunzo windows 1\nprogram: x\n" + clicks, "program comes before any click line"},
      {"Tunzo windows 1\nclick 1: no window\ntitle: x\n", "title of a click recorded as no window"},
      {"Tunzo windows 1\nclick 1: window\nprogram: a\nprogram: b\n", "program is given twice"},
  };
  for (const auto& [text, message] : cases) {
    const auto result = ReadWindowRecord(text);
    const auto* error = std::get_if<WindowRecordError>(&result);
    ASSERT_NE(error, nullptr) << text;
    EXPECT_EQ(error->message, message);
  }
}

TEST(WindowRecord, ErrorTextAndScreenText) {
  EXPECT_EQ(WindowRecordErrorText("/j/TUNZO2.WIN", {5, "unknown key"}), "/j/TUNZO2.WIN line 5: unknown key");
  EXPECT_EQ(WindowRecordErrorText("TUNZO2.WIN", {0, "click 4 is missing"}), "TUNZO2.WIN: click 4 is missing");
  EXPECT_EQ(ScreenText({1280, 1024, 96, {}}), "1280 x 1024 at 96 dpi");
  EXPECT_EQ(ScreenText({2080, 1024, 96, {{0, 0, 1280, 1024}, {1280, 0, 800, 600}, {-5, 3, 1, 1}}}),
            "2080 x 1024 at 96 dpi, monitors 1280 x 1024 at 0, 0, 800 x 600 at 1280, 0 and 1 x 1 at -5, 3");
}

}  // namespace
}  // namespace tunzo
