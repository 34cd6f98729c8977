#include "core/launch_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tunzo {
namespace {

// A double-byte code page where 0x81 leads a two-byte character.
bool TestLeadByte(unsigned char byte) { return byte == 0x81; }

TEST(LaunchFolder, WindowsRules) {
  const struct {
    std::string line;
    std::string folder;
  } cases[] = {
      {"notepad.exe", ""},
      {"", ""},
      {"C:\\Tools\\app.exe", "C:\\Tools\\"},
      {"C:app.exe", "C:"},
      {"C:\\Tools\\app.exe D:\\data\\in.txt", "C:\\Tools\\app.exe D:\\data\\"},  // arguments count
      {"\"C:\\My Tools\\app.exe\"", "\"C:\\My Tools\\"},
      {"C:\\x\x81\\app.exe", "C:\\"},  // 0x81 0x5C is one character, not a separator
      {"C:\\x\x81", "C:\\"},           // a lead byte at the very end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LaunchFolder(c.line, {"\\:", TestLeadByte}), c.folder);
  }
}

TEST(LaunchFolder, PosixRules) {
  EXPECT_EQ(LaunchFolder("/opt/tools/app --in /data/x", {"/"}), "/opt/tools/app --in /data/");
  EXPECT_EQ(LaunchFolder("xterm -e top", {"/"}), "");
  EXPECT_EQ(LaunchFolder("./run.sh", {"/"}), "./");
  EXPECT_EQ(LaunchFolder("C:\\Tools\\app", {"/"}), "");
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

// The folder is found over the whole line, then the system reads it, like the
// program, up to its first byte 0; text longer than the limit (8 here) is
// never held, yet its folder may still be short enough to enter.
TEST(LaunchLine, FolderAndProgramAsTheSystemTakesThem) {
  using std::nullopt;
  const struct {
    std::string line;
    std::optional<std::string> folder;
    std::optional<std::string> program;
  } cases[] = {
      {"/d/run", "/d/", "/d/run"},
      {std::string("/d/t\0/x/", 8), "/d/t", "/d/t"},      // not "/d/": the 0 comes first
      {std::string("/d/\0t/x", 7), "/d/", "/d/"},
      {std::string("\0/x/", 4), "", ""},
      {"/d/" + std::string(20, ' ') + "x", "/d/", nullopt},        // too long to start
      {"/d/e/f/g/h", nullopt, nullopt},                             // folder too long to enter
      {std::string("t\0", 2) + std::string(20, '/'), "t", "t"},     // short once cut at the 0
      {"12345678", "", "12345678"},                                 // exactly the limit
      {std::string("12345678\0/", 10), "12345678", "12345678"},
      {std::string("123456789\0/", 11), nullopt, nullopt},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {1u, 3u, 100u}) {
      SCOPED_TRACE(c.line + " in pieces of " + std::to_string(piece));
      LaunchLine line({"/"}, 8);
      for (std::size_t i = 0; i < c.line.size(); i += piece) line.Append(std::string_view(c.line).substr(i, piece));
      EXPECT_EQ(line.Folder(), c.folder);
      EXPECT_EQ(line.Program(), c.program);
    }
  }
}

TEST(LaunchLine, DoubleByteCharacterSplitBetweenPieces) {
  LaunchLine line({"\\:", TestLeadByte}, 64);
  line.Append("C:\\x\x81");
  line.Append("\\app.exe");
  EXPECT_EQ(line.Folder(), "C:\\");
}

}  // namespace
}  // namespace tunzo
