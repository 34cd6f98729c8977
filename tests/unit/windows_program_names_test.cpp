#include "core/windows_program_names.h"

#include <gtest/gtest.h>

#include <map>

#include "core/start_failure.h"
#include "core/windows_device_name.h"

namespace tunzo {
namespace {

using Names = std::vector<std::string>;

Names AllNames(std::string_view line) {
  Names names;
  WindowsProgramNames generator(line);
  while (const std::optional<std::string_view> name = generator.Next()) names.emplace_back(*name);
  return names;
}

TEST(WindowsProgramNames, CandidatesInOrder) {
  const struct {
    std::string line;
    Names names;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"notepad.exe", {"notepad.exe"}},
      {"  app x", {"app", "app x"}},
      {"C:\\Program Files\\a b\\t.exe /x", {"C:\\Program", "C:\\Program Files\\a", "C:\\Program Files\\a b\\t.exe",
                                            "C:\\Program Files\\a b\\t.exe /x"}},
      {"a  b", {"a", "a  b"}},  // a run of blanks ends one name
      {"app ", {"app"}},
      {"\"C:\\a b\\t.exe\" x", {"C:\\a b\\t.exe"}},
      {"\"open to the end", {"open to the end"}},
      {std::string("app\0 x", 6), {"app"}},
  };
  for (const auto& c : cases) EXPECT_EQ(AllNames(c.line), c.names) << c.line;
}

TEST(WindowsProgramNames, ALongLineCostsNoMoreThanItsLength) {
  // 200 000 names, each a view into the line: nothing is copied.
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "a ";
  WindowsProgramNames names(line);
  std::size_t count = 0;
  while (const std::optional<std::string_view> name = names.Next()) {
    ASSERT_EQ(name->data(), line.data());
    ++count;
  }
  EXPECT_EQ(count, 200000u);
}

TEST(WindowsProgramNames, DefaultExtension) {
  EXPECT_EQ(WithDefaultExe("notepad"), "notepad.exe");
  EXPECT_EQ(WithDefaultExe("run.bat"), "run.bat");
  EXPECT_EQ(WithDefaultExe("C:\\v1.2\\app"), "C:\\v1.2\\app.exe");  // a dot in a folder is no extension
}

// Files known by name; it counts the names it was asked for.
class FakeSearch : public WindowsProgramSearch {
 public:
  std::map<std::string, WindowsProgramFile::Kind, std::less<>> files;
  mutable int asked = 0;
  std::optional<WindowsProgramFile> Find(std::string_view name) const override {
    ++asked;
    const auto file = files.find(name);
    if (file == files.end()) return std::nullopt;
    return WindowsProgramFile{"C:\\found\\" + file->first, file->second};
  }
};

TEST(WindowsProgramNames, WhatWinExecWouldSay) {
  using Kind = WindowsProgramFile::Kind;
  FakeSearch search;
  search.files = {{"app.exe", Kind::kProgram}, {"text.txt", Kind::kOther}, {"run.bat", Kind::kBatch},
                  {"my app.exe", Kind::kProgram}, {"con.exe", Kind::kDevice}};
  const struct {
    std::string line;
    unsigned result;
    std::string name;
  } cases[] = {
      {"app --x", kWinExecStarted, "app"},
      {"my app x", kWinExecStarted, "my app"},  // "my" leads to no file, "my app" does
      {"text.txt more", 11, "text.txt"},        // the first file found decides, and is no program
      {"run.bat", kWinExecStarted, "run.bat"},
      {"nothing here", 2, ""},
      {"   ", 2, ""},
      {"\"app\" x", kWinExecStarted, "app"},
      {"\"app x\"", 2, ""},  // quoted: one name only
      {"con x", 11, "con"},    // a device decides, and is no program
  };
  for (const auto& c : cases) {
    const WinExecForecast forecast = ForeseeWinExec(c.line, c.line.size(), search);
    EXPECT_EQ(forecast.result, c.result) << c.line;
    EXPECT_EQ(forecast.name, c.name) << c.line;
  }
  // A line Windows cannot hold is refused before any search.
  search.asked = 0;
  const std::string longest(kMaxWindowsCommandLine - 1, 'a');
  EXPECT_EQ(ForeseeWinExec(longest, longest.size(), search).result, 2u);
  EXPECT_EQ(ForeseeWinExec(longest + "a", longest.size() + 1, search).result, 11u);
  EXPECT_EQ(search.asked, 1);
}

TEST(WindowsProgramNames, FileKinds) {
  using Kind = WindowsProgramFile::Kind;
  std::string image(0x100, '\0');
  image.replace(0, 2, "MZ");
  image[0x3C] = static_cast<char>(0x80);
  image.replace(0x80, 4, std::string("PE\0\0", 4));
  std::string bad_offset = image;
  bad_offset[0x3D] = 0x7F;  // points past the bytes read
  const struct {
    std::string name, head;
    Kind kind;
  } cases[] = {
      {"a.exe", image, Kind::kProgram},
      {"a.exe", "MZjunkjunk", Kind::kOther},
      {"a.exe", bad_offset, Kind::kOther},
      {"a.exe", "hello", Kind::kOther},
      {"C:\\x\\RUN.BAT", "@echo x", Kind::kBatch},
      {"run.cmd", "", Kind::kBatch},
      {"a.txt", "", Kind::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsFileKind(c.name, c.head), c.kind) << c.name << " " << c.head.size();
}

TEST(WindowsDeviceName, DevicesInAnyFolderWithAnyExtension) {
  const struct {
    const char* path;
    bool device;
  } cases[] = {
      {"CON", true},
      {"con", true},
      {"C:\\x\\con.txt", true},
      {"C:/x/Con.tar.gz", true},
      {"con .txt", true},  // blanks that end the name go
      {"con  ", true},
      {"NUL:", true},
      {"C:aux", true},
      {"prn.exe", true},
      {"COM1", true},
      {"lpt9.log", true},
      {"conin$", true},
      {"CONOUT$.txt", true},
      {"\\\\.\\PhysicalDrive0", true},
      {"//./pipe/x", true},
      {"", false},
      {"C:", false},
      {"console.exe", false},
      {"com10", false},
      {"com0", false},
      {"lpt", false},
      {"xcon", false},
      {"C:\\con\\app.exe", false},  // a folder named con holds files
      {"C:\\x\\nul\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWindowsDeviceName(c.path), c.device) << c.path;
}

}  // namespace
}  // namespace tunzo
