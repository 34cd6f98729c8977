#include "core/launch_folder.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(LaunchFolder(c.line, "\\:", TestLeadByte), c.folder);
  }
}

TEST(LaunchFolder, PosixRules) {
  EXPECT_EQ(LaunchFolder("/opt/tools/app --in /data/x", "/"), "/opt/tools/app --in /data/");
  EXPECT_EQ(LaunchFolder("xterm -e top", "/"), "");
  EXPECT_EQ(LaunchFolder("./run.sh", "/"), "./");
  EXPECT_EQ(LaunchFolder("C:\\Tools\\app", "/"), "");
}

}  // namespace
}  // namespace tunzo
