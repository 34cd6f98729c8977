// Launches that cannot start: the system's words for why, the line a run
// prints, and the foresight the checker has of a POSIX start.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "core/posix_start.h"
#include "core/start_failure.h"

namespace tunzo {
namespace {

// Codes without wording of their own fall back to the number, as -7 and WinExec's 5 show.
TEST(StartFailure, TheSystemsWords) {
  EXPECT_EQ(PosixStartReason(ENOENT), "No such file or directory");
  EXPECT_EQ(PosixStartReason(EACCES), "Permission denied");
  EXPECT_EQ(PosixStartReason(ENOEXEC), "Exec format error");
  EXPECT_EQ(PosixStartReason(E2BIG), "Argument list too long");
  EXPECT_EQ(PosixStartReason(-7), "error -7");
  EXPECT_EQ(WinExecStartReason(0), "The system is out of memory or resources");
  EXPECT_EQ(WinExecStartReason(2), "The specified file was not found");
  EXPECT_EQ(WinExecStartReason(3), "The specified path was not found");
  EXPECT_EQ(WinExecStartReason(11), "The .exe file is invalid");
  EXPECT_EQ(WinExecStartReason(5), "WinExec error 5");
}

// Control bytes and bytes that are not UTF-8 are printed as \xNN, so a program's name cannot send
// escape sequences to the terminal.
TEST(StartFailure, TheRunsLineIsEscaped) {
  EXPECT_EQ(CouldNotStartLine(3, "/opt/app/run", "No such file or directory"),
            "tunzo: line 3: could not start \"/opt/app/run\": No such file or directory");
  EXPECT_EQ(CouldNotStartLine(11, "\x1B]0;OWNED\x07\xE9", "Exec format error"),
            "tunzo: line 11: could not start \"\\x1B]0;OWNED\\x07\\xE9\": Exec format error");
  // A program of megabytes prints as one readable line.
  const std::string huge(2000000, 'a');
  // The name is cut after 1024 bytes and its full length follows, while the reason after it stays
  // whole.
  EXPECT_EQ(CouldNotStartLine(3, huge, "Argument list too long"),
            "tunzo: line 3: could not start \"" + std::string(1024, 'a') + "... (2000000 bytes)\": Argument list too long");
}

// Files by absolute path; anything else leads nowhere.
class FakeFiles : public PosixFiles {
 public:
  // Open to the tests, so that they can store a look that Add cannot make, such as an unreadable
  // file.
  std::map<std::string, PosixFileLook> files;
  // Searches with find because operator[] would insert the path and cannot be used in a const
  // method.
  PosixFileLook Look(const std::string& path) const override {
    const auto file = files.find(path);
    if (file != files.end()) return file->second;
    PosixFileLook missing;
    missing.error = ENOENT;
    return missing;
  }
  void Add(const std::string& path, std::string head, bool executable = true) {
    PosixFileLook& look = files[path];
    look.regular = true;
    look.executable = executable;
    look.readable = true;
    look.head = std::move(head);
  }
  // A folder has the execute permission but is not a regular file, so a forecast that checked the
  // permission alone would let it start.
  void AddFolder(const std::string& path) { files[path].executable = true; }
};

// Split after \x7F because E is a hexadecimal digit and would otherwise be read as part of the
// escape.
const std::string kElf = "\x7F" "ELF\x02\x01\x01";

// Each case gives the error expected and the path the forecast settles on. When an interpreter
// fails, the path is still the script's: /opt/lost-interpreter gives ENOENT although the script
// itself exists.
TEST(PosixStart, WhatExecveAndTheSearchWouldSay) {
  FakeFiles files;
  files.Add("/bin/sh", kElf);
  files.Add("/usr/bin/app", kElf);
  files.Add("/opt/script", "#!/bin/sh\necho\n");
  // A blank may precede the interpreter, and its name ends at the next blank, so -e is not part of
  // the path.
  files.Add("/opt/script-args", "#! /bin/sh -e\n");
  files.Add("/opt/no-shebang", "echo hi\n");
  files.Add("/opt/no-x", kElf, false);
  files.AddFolder("/opt/folder");
  files.Add("/opt/lost-interpreter", "#!/no/such/sh\n");
  files.Add("/opt/relative-interpreter", "#!sh\n");  // against the current directory
  files.Add("/home/u/sh", kElf);
  files.Add("/opt/empty-shebang", "#!   \n");
  // These 303 bytes contain no end of the name, so the interpreter cannot be known and ENOEXEC is
  // expected, not a try at a shortened path.
  files.Add("/opt/cut-name", "#!/" + std::string(300, 'x'));  // no line end, no end of the name
  files.Add("/opt/short", "#!/bin/sh");                      // a short file: zeros end the name
  files.Add("/opt/x-interpreter", "#!/opt/no-x\n");
  files.Add("/opt/text-interpreter", "#!/opt/no-shebang\n");
  files.Add("/opt/nested", "#!/opt/script\n");
  // What the file holds cannot be seen, so no failure is foretold and the expected error is 0.
  files.files["/opt/unreadable"] = PosixFileLook{0, true, true, false, ""};
  files.Add("/p1/tool", "text", false);  // no permission: the search goes on
  files.Add("/p2/tool", kElf);
  files.Add("/p1/denied", kElf, false);
  files.Add("/p1/badfmt", "text");  // found, cannot run: the search stops
  files.Add("/p2/badfmt", kElf);
  files.Add("/home/u/bin/here", kElf);
  PosixStartSetting setting;
  setting.directory = "/home/u";
  setting.path_variable = "/p1:/p2";

  // A program with a slash in its name is not searched for: bin/here is taken against the
  // directory, /home/u. The path is empty when the search finds no candidate. The name of 256
  // bytes is one over the usual limit of 255, and the argument of 128 KiB passes Linux's limit for
  // one string by its closing zero.
  const struct {
    std::vector<std::string> arguments;
    int error;
    std::string path;
  } cases[] = {
      {{"/usr/bin/app", "x"}, 0, "/usr/bin/app"},
      {{"/no/such"}, ENOENT, "/no/such"},
      {{"/opt/folder"}, EACCES, "/opt/folder"},
      {{"/opt/no-x"}, EACCES, "/opt/no-x"},
      {{"/opt/no-shebang"}, ENOEXEC, "/opt/no-shebang"},
      {{"/opt/script"}, 0, "/opt/script"},
      {{"/opt/script-args"}, 0, "/opt/script-args"},
      {{"/opt/lost-interpreter"}, ENOENT, "/opt/lost-interpreter"},
      {{"/opt/relative-interpreter"}, 0, "/opt/relative-interpreter"},
      {{"/opt/empty-shebang"}, ENOEXEC, "/opt/empty-shebang"},
      {{"/opt/cut-name"}, ENOEXEC, "/opt/cut-name"},
      {{"/opt/short"}, 0, "/opt/short"},
      {{"/opt/x-interpreter"}, EACCES, "/opt/x-interpreter"},
      {{"/opt/text-interpreter"}, ENOEXEC, "/opt/text-interpreter"},
      {{"/opt/nested"}, 0, "/opt/nested"},
      {{"/opt/unreadable"}, 0, "/opt/unreadable"},
      {{"bin/here"}, 0, "/home/u/bin/here"},
      {{""}, ENOENT, ""},
      {{"tool"}, 0, "/p2/tool"},          // EACCES in /p1, found in /p2
      {{"denied"}, EACCES, "/p1/denied"},  // EACCES somewhere, then nothing: EACCES
      {{"badfmt"}, ENOEXEC, "/p1/badfmt"},
      {{"nowhere"}, ENOENT, ""},
      {{std::string(256, 'n')}, ENAMETOOLONG, ""},
      {{"/usr/bin/app", std::string(128 * 1024, 'a')}, E2BIG, "/usr/bin/app"},  // one argument too long
      {{"/no/such", std::string(128 * 1024, 'a')}, ENOENT, "/no/such"},         // the file is opened first
  };
  for (const auto& c : cases) {
    const PosixStartForecast forecast = ForeseePosixStart(c.arguments, setting, files);
    // Shows only the first 40 bytes, as one program name is 256 long. Each case needs at least one
    // argument, because front() on an empty list is undefined.
    EXPECT_EQ(forecast.error, c.error) << c.arguments.front().substr(0, 40);
    EXPECT_EQ(forecast.path, c.path) << c.arguments.front().substr(0, 40);
  }
}

TEST(PosixStart, TheSearchPath) {
  FakeFiles files;
  files.Add("/bin/ls", kElf);
  files.Add("/home/u/mine", kElf);
  PosixStartSetting setting;
  setting.directory = "/home/u";
  // Unset and empty differ: unset falls back to the default folders, while an empty string is a
  // single empty entry. "/usr/bin:" splits into "/usr/bin" and an empty entry, so mine is found in
  // /home/u.
  const struct {
    std::optional<std::string> path_variable;
    std::string program;
    int error;
  } cases[] = {
      {std::nullopt, "ls", 0},       // unset: /bin:/usr/bin
      {"/usr/bin", "ls", ENOENT},
      {"", "mine", 0},               // one empty entry: the current directory
      {"/usr/bin:", "mine", 0},      // a trailing empty entry too
      {"/usr/bin::/sbin", "mine", 0},
      {"/usr/bin", "mine", ENOENT},
  };
  for (const auto& c : cases) {
    // The setting is shared by the cases, so each round must replace the variable, also with
    // nullopt.
    setting.path_variable = c.path_variable;
    EXPECT_EQ(ForeseePosixStart({c.program}, setting, files).error, c.error)
        << c.path_variable.value_or("(unset)") << " " << c.program;
  }
}

TEST(PosixStart, InterpretersNestFiveDeep) {
  FakeFiles files;
  files.Add("/i0", kElf);
  // Each script names the one numbered below it, down to the binary /i0. Starting /i5 passes
  // through five scripts and is allowed; /i6 adds a sixth and gives ELOOP.
  for (int i = 1; i <= 6; ++i) files.Add("/i" + std::to_string(i), "#!/i" + std::to_string(i - 1) + "\n");
  PosixStartSetting setting;
  setting.directory = "/";
  EXPECT_EQ(ForeseePosixStart({"/i5"}, setting, files).error, 0);
  EXPECT_EQ(ForeseePosixStart({"/i6"}, setting, files).error, ELOOP);
}

TEST(PosixStart, ArgumentsBeyondTheStackLimit) {
  FakeFiles files;
  files.Add("/bin/app", kElf);
  PosixStartSetting setting;
  setting.directory = "/";
  // Linux grants the strings a quarter of the stack limit, here 8 MiB / 4.
  setting.stack_limit = 8 << 20;  // room for 2 MiB of strings
  // Each string is 100 KiB, below the limit for a single argument, so only the total can fail. 15
  // of them make 1500 KiB, under the 2048 allowed; the 25 added later bring it to 4000 KiB.
  const std::vector<std::string> fits(15, std::string(100 * 1024, 'a'));
  const std::vector<std::string> does_not(25, std::string(100 * 1024, 'a'));
  std::vector<std::string> arguments{"/bin/app"};
  arguments.insert(arguments.end(), fits.begin(), fits.end());
  EXPECT_EQ(ForeseePosixStart(arguments, setting, files).error, 0);
  arguments.insert(arguments.end(), does_not.begin(), does_not.end());
  EXPECT_EQ(ForeseePosixStart(arguments, setting, files).error, E2BIG);
}

}  // namespace
}  // namespace tunzo
