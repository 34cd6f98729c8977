// The services the tool asks of the platform. Each platform (X11, Win32)
// implements them with bare system calls; every decision (wrap-around, which
// text an error names, when to wait) is made by the portable code that calls
// them. Tests implement them with recording fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/form_layout.h"
#include "core/click_barrier.h"
#include "core/errors.h"
#include "core/geometry.h"
#include "core/launch_folder.h"
#include "core/reports.h"
#include "core/screen_facts.h"
#include "core/script_reader.h"
#include "core/start_failure.h"
#include "core/window_guard.h"

namespace tunzo {

// What the automation does to the desktop and to its own process. All calls
// run on the program's one thread and block it while they last.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // Puts the pointer on a screen point; the system keeps it on the screen.
  // False when the system refused the input (nothing moved).
  virtual bool SetCursorPos(ScreenPoint point) = 0;
  // Press and release of the left button where the pointer is, at once.
  // False when the system refused the input.
  virtual bool LeftButtonDown() = 0;
  virtual bool LeftButtonUp() = 0;
  // What would keep a click from reaching any program at this moment: a
  // locked or hidden desktop, another desktop holding the input, a
  // disconnected session. click_point is where the next click goes, when
  // there is one. A fact the system will not tell never blocks on its own:
  // nothing is returned then.
  virtual std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) = 0;
  // The top-level window under a screen point, as the system names it;
  // nothing when there is none or it cannot be read.
  virtual std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) = 0;
  // The screen the points land on: the whole desktop's size in pixels, the
  // resolution programs are asked to draw at, and each monitor where the
  // system lists them (Windows). Nothing where it cannot be read.
  virtual std::optional<ScreenFacts> Screen() const { return std::nullopt; }
  // How window facts read here compare (the case of program names) and the
  // run's own integrity level, where the system has one.
  virtual WindowRules WindowMatchRules() const { return {}; }
  // Hides (false) or shows (true) the pointer once; calls in pairs balance.
  virtual void ShowCursor(bool show) = 0;

  // How this platform finds the folder a command line's program is started
  // in: its folder separators and double-byte lead bytes.
  virtual FolderRules LaunchFolderRules() const = 0;
  // Makes folder the current directory; a failure leaves it as it was.
  virtual void SetCurrentDirectory(const std::string& folder) = 0;
  // The current directory's full path as the system names it; empty when
  // it cannot be named (the folder was removed, say).
  virtual std::string CurrentDirectory() const = 0;
  // Starts a command line, showing its window normally. The program is not
  // waited for and no handle to it is kept. Returns why it could not be
  // started, in the system's words; nothing when it started.
  virtual std::optional<StartFailure> StartProgram(const std::string& command_line) = 0;
  // The process id of the program the last StartProgram started; nothing
  // where the system's way of starting it does not tell.
  virtual std::optional<std::int64_t> LastStartedProcessId() const { return std::nullopt; }
  // Writes one line of the run's own (a launch that could not start) to
  // standard error, where the process has one, with the platform's line end.
  // A failed write is ignored: the run goes on.
  virtual void WriteNotice(std::string_view line) = 0;
  // Blocks for the whole delay (milliseconds, never negative), counted from
  // the call: whatever the platform must do first is part of the delay.
  virtual void Sleep(std::int32_t milliseconds) = 0;

  // Opens a file (name relative to the current directory) for reading,
  // sharing it with readers only. Raises EInOutError when it cannot.
  virtual std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) = 0;
  // The same for a file that may well be missing (the window file of a
  // script never recorded): nothing where there is no such file. A platform
  // that can tell without raising says so here, since raising and catching
  // costs a run that has no such file more than everything else it reads.
  virtual std::unique_ptr<ByteSource> OpenFileIfPresent(const std::string& name) {
    try {
      return OpenScriptFile(name);
    } catch (const EInOutError& error) {
      if (error.Code() == kFileNotFoundCode) return nullptr;
      throw;
    }
  }
};

// The main window's system window, created hidden at its designed place.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  // Screen position of the client area's top-left corner, at this moment.
  virtual ScreenPoint ClientOrigin() const = 0;
  virtual void Hide() = 0;
  // The text of an edit field, and setting it; control names the field.
  virtual std::string ControlText(std::string_view control) const = 0;
  virtual void SetControlText(std::string_view control, const std::string& text) = 0;
};

// Called with a control's name when the user clicks it.
using ClickHandler = std::function<void(std::string_view control)>;

// The application object: window creation, event loop, error boxes and what
// the program knows of its own file.
class Shell {
 public:
  virtual ~Shell() = default;
  // Creates the main window and its controls, hidden, at the designed place.
  virtual std::unique_ptr<FormWindow> CreateMainWindow(const FormLayout& layout) = 0;
  // Shows the window and dispatches its events until the user closes it.
  // title is the application's title (taskbar entry, error boxes).
  virtual void RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) = 0;
  // The unattended run's report: "Application Error", error icon, OK.
  // Returns when the user has closed it.
  virtual void ShowUnattendedErrorBox(const std::string& text) = 0;
  // False where nobody can see a box this process would show, so that it
  // would wait for ever (on Windows: a window station that is not visible,
  // as scheduled tasks that run whether or not a user is logged on get).
  // Found out once, at start.
  virtual bool DesktopVisible() const = 0;
  // Writes an unattended run's report (the box's exact text) to the
  // system's log of events where it keeps one; a failure is passed over.
  virtual void LogUnattendedReport(const std::string& text) = 0;
  // Writes printed text to standard error where the process has one; a
  // failed or partial write is passed over and the caller goes on.
  virtual void WriteStandardError(std::string_view text) = 0;
  // What ends a printed line here: "\n", or "\r\n" on Windows.
  virtual std::string_view PrintedLineEnd() const = 0;
  // The value of a variable of the process's environment; nothing when it
  // is not set.
  virtual std::optional<std::string> EnvironmentVariable(const char* name) const = 0;
  // The interactive report: modal to window, captioned with the title.
  virtual void ShowInteractiveErrorBox(FormWindow& window, const std::string& title, const std::string& text) = 0;
  // The program file's name without its folder, with its extension.
  virtual std::string ProgramFileName() const = 0;
  // How the system reads that name's characters and lowers their case.
  virtual TextRules FileNameTextRules() const = 0;
  // A code address's offset from the load address of the module holding it.
  virtual std::uintptr_t ModuleOffset(const void* code_address) const = 0;
};

}  // namespace tunzo
