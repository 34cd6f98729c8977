#include "core/windows_program_names.h"

#include <gtest/gtest.h>

namespace tunzo {
namespace {

using Names = std::vector<std::string>;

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
  for (const auto& c : cases) EXPECT_EQ(WindowsProgramNameCandidates(c.line), c.names) << c.line;
}

TEST(WindowsProgramNames, DefaultExtension) {
  EXPECT_EQ(WithDefaultExe("notepad"), "notepad.exe");
  EXPECT_EQ(WithDefaultExe("run.bat"), "run.bat");
  EXPECT_EQ(WithDefaultExe("C:\\v1.2\\app"), "C:\\v1.2\\app.exe");  // a dot in a folder is no extension
}

}  // namespace
}  // namespace tunzo
