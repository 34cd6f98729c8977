// How WinExec finds and judges the program of a command line, foreseen
// without starting it.
//
// WinExec (like CreateProcess with the line alone) takes the program's name
// from the line: a quoted first token is the name up to its closing quote;
// otherwise each blank in turn may end the name, so "C:\Program Files\a b"
// tries "C:\Program", then "C:\Program Files\a", then the whole line. The
// first name that leads to a file decides: a Windows program (a PE image)
// or a batch file starts, any other file (a device too) is refused as an
// invalid .exe (result 11); when none leads to a file the result is 2. A command line of
// 32,767 characters or more is refused before any search (11).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

// The longest command line Windows starts, in characters, its NUL included.
inline constexpr std::size_t kMaxWindowsCommandLine = 32767;

// The names WinExec tries for a command line, in order, made one at a time
// so that a line of any length costs no more than its own length: each name
// is a view into the line. The line ends at its first byte 0.
class WindowsProgramNames {
 public:
  explicit WindowsProgramNames(std::string_view command_line);
  // The next name to try; nothing after the last.
  std::optional<std::string_view> Next();

 private:
  std::string_view line_;
  std::size_t position_ = 0;
  bool quoted_ = false;
  bool done_ = false;
};

// The name with ".exe" added when its last component has no extension.
std::string WithDefaultExe(std::string_view name);

// What a look finds for one name, searched where WinExec searches.
struct WindowsProgramFile {
  // kDevice: a device name (IsWindowsDeviceName), never opened to look at.
  enum class Kind { kProgram, kBatch, kOther, kDevice };
  std::string path;
  Kind kind = Kind::kOther;
};

class WindowsProgramSearch {
 public:
  virtual ~WindowsProgramSearch() = default;
  // The file a name (".exe" already added) leads to, and what it holds;
  // nothing when it leads to none (a folder is none).
  virtual std::optional<WindowsProgramFile> Find(std::string_view name) const = 0;
};

struct WinExecForecast {
  unsigned result = 2;  // WinExec's result: above 31 it starts
  std::string name;     // the name that decided, when one did
  std::string path;     // the file it leads to
  WindowsProgramFile::Kind kind = WindowsProgramFile::Kind::kOther;  // what that file is
};

// length: the command line's length in characters (double-byte characters
// of the system's code page count once).
WinExecForecast ForeseeWinExec(std::string_view command_line, std::size_t length, const WindowsProgramSearch& search);

// What a file's first bytes and its name say it is: a PE image ("MZ", and
// "PE\0\0" where its header says), a batch file (.bat, .cmd), or neither.
WindowsProgramFile::Kind WindowsFileKind(std::string_view name, std::string_view head);

}  // namespace tunzo
