#include "core/command_line.h"

#include <gtest/gtest.h>

#include "app/run_modes.h"

namespace tunzo {
namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, Rules) {
  const struct {
    std::string line;
    Args arguments;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"tunzo /O", {"tunzo", "/O"}},
      {"tunzo\t/O\x01x", {"tunzo", "/O", "x"}},  // control characters separate
      {"\"C:\\Program Files\\t.exe\" /O", {"C:\\Program Files\\t.exe", "/O"}},
      {"t \"/O\"", {"t", "/O"}},            // quotes are removed
      {"t a\"b c\"d", {"t", "ab cd"}},      // quotes group inside an argument
      {"t \"\"/O", {"t", "/O"}},            // empty pair at the start: like a blank
      {"t \"\" /O", {"t", "/O"}},
      {"t x\"\"y", {"t", "xy"}},            // empty pair inside: removed
      {"t \"open to the end", {"t", "open to the end"}},
      {"t \xE9t\xE9", {"t", "\xE9t\xE9"}},  // bytes above 127 are not blanks
      {std::string("t /O\0 x", 7), {"t", "/O"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
  }
}

TEST(IsUnattendedRun, FirstArgumentMustBeExactlySlashO) {
  EXPECT_TRUE(IsUnattendedRun({"/O"}));
  EXPECT_TRUE(IsUnattendedRun({"/O", "more", "args"}));
  for (const Args& args : {Args{}, Args{"/o"}, Args{"-O"}, Args{"/O "}, Args{"x", "/O"}, Args{"/OO"}}) {
    EXPECT_FALSE(IsUnattendedRun(args));
  }
}

}  // namespace
}  // namespace tunzo
