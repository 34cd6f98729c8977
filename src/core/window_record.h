// The window file: what a recording saw under each of the four click points
// and the screen it was made on, kept beside the script so that a run clicks
// only on the windows the points were meant for.
//
// Plain text a person can read and edit, one fact a line:
//
//   Tunzo windows 1
//   # comment lines and blank lines are passed over
//   wait: 30 s
//   screen: 1280 x 1024 at 96 dpi
//   monitor: 1280 x 1024 at 0, 0          (Windows: one line per monitor)
//   click 1: window
//     class: Gimp
//     program: /usr/bin/gimp-2.10
//     title: GNU Image Manipulation Program
//   click 2: no window                   (the bare desktop)
//   ...
//
// The first line names the format and its version. A value runs to the end
// of its line, trailing blanks dropped; a value that begins with a double
// quote is quoted text in which \" \\ and \xNN stand for a quote, a
// backslash and any byte (the writer quotes control bytes, bytes that are
// not UTF-8 and blanks at either end). class, program and title belong to
// the click line before them; one left out is not known and not compared.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/screen_facts.h"

namespace tunzo {

// The file's name, looked up beside the script file in the current directory.
inline constexpr std::string_view kWindowFileName = "TUNZO2.WIN";
inline constexpr int kWindowFileVersion = 1;
inline constexpr std::string_view kWindowFileHeading = "Tunzo windows ";

// How long a click waits for its window by default, and at most.
inline constexpr std::int32_t kDefaultWindowWaitSeconds = 30;
inline constexpr std::int32_t kMaxWindowWaitSeconds = 86400;
// The largest file read: a few lines of paths and titles take far less.
inline constexpr std::size_t kMaxWindowFileSize = 256 * 1024;

// The top-level window a click was recorded on, or the bare desktop.
struct RecordedWindow {
  bool desktop = false;    // "no window": the click went to the desktop itself
  std::string class_name;  // empty: not known, not compared
  std::string program;     // empty: not known, not compared
  std::string title;       // for the record only: titles change with documents
  friend bool operator==(const RecordedWindow&, const RecordedWindow&) = default;
};

struct WindowRecord {
  std::int32_t wait_seconds = kDefaultWindowWaitSeconds;
  // The screen at recording time; nothing when the file names none (then
  // the screen is not compared).
  std::optional<ScreenFacts> screen;
  std::array<RecordedWindow, 4> clicks;
  friend bool operator==(const WindowRecord&, const WindowRecord&) = default;
};

// Why a file is not a window file: the line (1-based; 0 for the file as a
// whole) and what is wrong there.
struct WindowRecordError {
  int line = 0;
  std::string message;
};

// Reads a window file's whole text. Strict: every line must be one the
// format knows, each fact given once, all four clicks present.
std::variant<WindowRecord, WindowRecordError> ReadWindowRecord(std::string_view text);

// The file's text for a record, each line ended with line_end. Reading it
// back gives the same record. (window_record_text.cpp: the recorder's alone.)
std::string WindowRecordText(const WindowRecord& record, std::string_view line_end);

// "file line 5: ..." or "file: ..." for line 0: how a report names an error.
std::string WindowRecordErrorText(std::string_view file, const WindowRecordError& error);

// "1280 x 1024 at 96 dpi", and the monitors when there are any:
// "1280 x 1024 at 96 dpi, monitors 1280 x 1024 at 0, 0 and 800 x 600 at 1280, 0".
std::string ScreenText(const ScreenFacts& screen);
// "1280 x 1024 at 0, 0".
std::string MonitorText(const ScreenRect& monitor);

}  // namespace tunzo
