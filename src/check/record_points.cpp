/*
 * Performs the script with the run's own Automation on a ClickTaker, whose LeftButtonUp waits for
 * the person and stores a point and its window. RecordPoints reads the script, runs a copy with
 * zeroed points, reads the file again and replaces it only if it is unchanged; the window file
 * follows. A stop or a failed watch leaves LeftButtonUp as an exception that RecordPoints catches
 * before either file is written.
 */
#include "check/record_points.h"

#include <array>
#include <exception>
#include <utility>
#include <variant>

#include "automation/automation.h"
#include "automation/script_steps.h"
#include "check/check_command.h"
#include "check/origin_window.h"
#include "check/plan_text.h"
#include "check/point_lines.h"
#include "check/point_without_window.h"
#include "check/recordable_script.h"
#include "check/script_check.h"
#include "app/run_modes.h"
#include "core/printable_text.h"
#include "core/window_record.h"

namespace tunzo {
namespace {

// The arrays and the prompts follow this table, but the closing message of RecordPoints says
// "four" in words and has to be changed with it.
constexpr std::size_t kClicks = kClickLines.size();

// Thrown from a click step when the person stops the recording.
struct RecordingStopped {};
// Thrown from a click step when the pointer cannot be watched.
struct WatchFailed {
  std::string why;
};

// What a run compares a click's window with: the desktop where there was none.
RecordedWindow Recorded(const std::optional<WindowFacts>& window) {
  if (!window) return RecordedWindow{true, "", "", ""};
  return RecordedWindow{false, window->class_name, window->program, window->title};
}

// The live desktop, except that the pointer never moves and a click waits
// for the person's own; the script read is the copy given.
class ClickTaker : public Desktop {
 public:
  // The platform, the recording and its live desktop are held by reference and must outlive this
  // object; the script text is its own.
  ClickTaker(CheckPlatform& platform, RecordPlatform& recording, std::string script, ScreenPoint origin)
      : platform_(platform), recording_(recording), live_(recording.LiveDesktop()), script_(std::move(script)),
        origin_(origin) {}

  // An entry keeps its initial value until its click is taken, so Points and Windows are complete
  // only once LeftButtonUp has returned kClicks times.
  const std::array<ClientPoint, kClicks>& Points() const { return points_; }
  const std::array<RecordedWindow, kClicks>& Windows() const { return windows_; }

  // Success is reported without moving anything: the point asked for is a placeholder, and the
  // person needs the pointer to aim.
  bool SetCursorPos(ScreenPoint) override { return true; }
  bool LeftButtonDown() override { return true; }
  bool LeftButtonUp() override {
    // Clicks count from 1 in the messages and from 0 in the arrays. The run may release the button
    // at most kClicks times, since number - 1 is used as an index unchecked.
    const std::size_t number = ++taken_;
    const std::string counted = "click " + std::to_string(number);
    // The watch starts afresh: a press made during a wait counts for nothing.
    std::string why_not;
    const std::unique_ptr<PointerWatch> watch = recording_.WatchClicks(why_not);
    if (watch == nullptr) throw WatchFailed{why_not};
    std::string waiting = counted;
    // Written once the watch exists, so a click made in answer to the prompt is already seen.
    platform_.Write(waiting.append(" of ").append(std::to_string(kClicks)).append(
        ": waiting for your left click (Enter: a click not needed, where no window is; "
        "Escape or Ctrl-C stops, nothing written)\n"));
    // Next blocks. Both its end (no event) and Escape leave the loop for the throw below; pointer
    // moves are passed over.
    while (const std::optional<PointerEvent> event = watch->Next()) {
      if (event->kind == PointerEvent::Kind::kEscape) break;
      if (event->kind == PointerEvent::Kind::kEnter) {
        // When no free place is found, the same watch goes on and the same click number is still
        // awaited.
        if (TakeBarePoint(number, counted)) return true;
        continue;
      }
      if (event->kind != PointerEvent::Kind::kLeftPress) continue;
      // Kept relative to the client area's origin, as the script's points are; the screen position
      // serves only the message and the window lookup.
      const ClientPoint client = ScreenToClient(event->screen, origin_);
      points_[number - 1] = client;
      std::string line = counted;
      line.append(": client ").append(PointText(client)).append(", screen ").append(PointText(event->screen));
      // Asked about the place of the press, not about where the pointer has moved since.
      const std::optional<WindowFacts> window = live_.TopLevelWindowAt(event->screen);
      windows_[number - 1] = Recorded(window);
      if (window) {
        line.append(", window ").append(Quoted(window->title));
        if (!window->class_name.empty()) line.append(" (").append(PrintableText(window->class_name)).append(")");
      } else {
        line.append(", no window (the desktop)");
      }
      platform_.Write(line.append("\n"));
      return true;
    }
    throw RecordingStopped{};
  }
  // No barrier is ever reported: no click is sent here, and a barrier found at a placeholder point
  // would say nothing about the person's click.
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint>) override { return std::nullopt; }
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) override { return live_.TopLevelWindowAt(point); }
  void ShowCursor(bool) override {}

  // Waits and launches are the run's own, on the live desktop.
  FolderRules LaunchFolderRules() const override { return live_.LaunchFolderRules(); }
  void SetCurrentDirectory(const std::string& folder) override { live_.SetCurrentDirectory(folder); }
  std::string CurrentDirectory() const override { return live_.CurrentDirectory(); }
  std::optional<StartFailure> StartProgram(const std::string& command_line) override {
    return live_.StartProgram(command_line);
  }
  void WriteNotice(std::string_view line) override { live_.WriteNotice(line); }
  void Sleep(std::int32_t milliseconds) override { live_.Sleep(milliseconds); }
  // Whatever name the run asks for, it gets the copy with zeroed points and not the file on disk.
  std::unique_ptr<ByteSource> OpenScriptFile(const std::string&) override {
    return std::make_unique<BytesSource>(script_);
  }

 private:
  // A click the script does not need: a point where no window stands now.
  bool TakeBarePoint(std::size_t number, const std::string& counted) {
    // The screen is asked for again at each Enter, and an unknown screen is handled like one
    // without a free point.
    const std::optional<ScreenRect> screen = platform_.Probe().Screen();
    const std::optional<ScreenPoint> bare =
        screen ? PointWithoutWindow(*screen,
                                    [this](ScreenPoint point) { return live_.TopLevelWindowAt(point).has_value(); })
               : std::nullopt;
    if (!bare) {
      platform_.Write(counted + ": windows cover the screen, no place is free of them: click a place where a "
                                "click does nothing\n");
      return false;
    }
    // The entry is filled just as a real click fills it, so the later writing of both files needs
    // no special case.
    points_[number - 1] = ScreenToClient(*bare, origin_);
    windows_[number - 1] = Recorded(std::nullopt);  // what the run's window check will expect there
    platform_.Write(counted + ": client " + PointText(points_[number - 1]) + ", screen " + PointText(*bare) +
                    ", where no window stands now (Enter)\n");
    return true;
  }

  CheckPlatform& platform_;
  RecordPlatform& recording_;
  Desktop& live_;
  std::string script_;
  ScreenPoint origin_;
  // Raised on entry to LeftButtonUp, so it also counts the click being waited for.
  std::size_t taken_ = 0;
  std::array<ClientPoint, kClicks> points_{};
  std::array<RecordedWindow, kClicks> windows_{};
};


// The window file for what the recording saw, keeping the wait of a file
// that was there (a person may have set it).
std::string WindowFileFor(const std::array<RecordedWindow, kClicks>& windows, const std::optional<ScreenFacts>& screen,
                          const std::optional<ScriptStore::Content>& old_file, std::string_view line_end) {
  WindowRecord record;
  if (old_file && old_file->exists) {
    // A file that ReadWindowRecord does not accept is passed over, and the record keeps its
    // default wait.
    if (const auto old = ReadWindowRecord(old_file->bytes); std::holds_alternative<WindowRecord>(old)) {
      record.wait_seconds = std::get<WindowRecord>(old).wait_seconds;
    }
  }
  record.screen = screen;
  std::copy(windows.begin(), windows.end(), record.clicks.begin());
  return WindowRecordText(record, line_end);
}

// Ends the error messages of RecordPoints: the leading space follows their semicolon, and the line
// end closes them. It is only true before the script is replaced.
std::string AsItWas(std::string_view file) {
  std::string text(" ");
  return text.append(file).append(" is as it was, nothing written\n");
}

}  // namespace

bool FitsOneScriptLine(std::string_view command) {
  // An empty command passes; "a\nb" does not.
  return command.find_first_of("\r\n\x1A") == std::string_view::npos;
}

int RecordPoints(CheckPlatform& platform, RecordPlatform& recording, std::string_view program,
                 const std::optional<std::string>& command) {
  const std::string me(program);
  const std::string file(kScriptFileName);
  CheckProbe& probe = platform.Probe();
  // The path is fixed before the run: a launch changes the current directory.
  const std::string folder = probe.CurrentDirectory();
  const std::string path = probe.Join(folder, file);
  ScriptStore& store = recording.Store();

  std::string error;
  // No content means that the read failed; a missing file is content with exists false, and that
  // starts a new script.
  const std::optional<ScriptStore::Content> before = store.Read(path, error);
  if (!before) {
    platform.WriteError(me + ": cannot read " + PrintableText(path) + ": " + PrintableText(error) + ";" + AsItWas(file));
    return kExitFileUnchanged;
  }
  // Refused before the run, so that nobody clicks through a recording that could not be saved.
  if (const std::optional<std::string> why = WhyNotRecordable(*before)) {
    platform.WriteError(me + ": " + PrintableText(path) + " is not recorded into: " + *why + ";" + AsItWas(file));
    return kExitFileUnchanged;
  }
  if (before->exists && command) {
    platform.WriteError(me + ": " + PrintableText(path) +
                        " exists: a command starts a new script only; record without one to keep its lines\n");
    return 2;
  }

  // The run reads a copy whose points are all 0: the old points, empty or
  // not numbers, must not stop a recording that replaces them.
  const std::array<ClientPoint, kClicks> zeros{};
  const std::string_view line_end = recording.ScriptLineEnd();
  const std::string copy = before->exists ? WithPointLines(before->bytes, zeros)
                                          : NewScript(command.value_or(""), zeros, line_end);
  // Taken once and given to both the ClickTaker and the OriginWindow, so that the run and the
  // stored points share one origin.
  const OriginReport origin = probe.UnattendedOrigin();
  std::string opening(before->exists ? "recording the points of " : "making a new script ");
  opening.append(PrintableText(path)).append("; client area at ").append(PointText(origin.client_origin));
  platform.Write(opening.append(", ").append(PrintableText(origin.how)).append("\n"));

  ClickTaker desktop(platform, recording, copy, origin.client_origin);
  // The screen the points are recorded on, before a launch can change it.
  const std::optional<ScreenFacts> screen = recording.LiveDesktop().Screen();
  OriginWindow window(origin.client_origin);
  Automation run(desktop, window);
  // Declared outside the try, because the last handler needs the line that RunScript had reached.
  ScriptPlace place;
  try {
    run.RunScript(nullptr, &place);
  } catch (const RecordingStopped&) {
    platform.WriteError(me + ": the recording was stopped;" + AsItWas(file));
    return kExitRecordStopped;
  } catch (const WatchFailed& failed) {
    platform.WriteError(me + ": " + PrintableText(failed.why) + ";" + AsItWas(file));
    return 1;
  } catch (const std::exception& stop) {
    // The same script would fail in a real run too, so the message names the line, its role if it
    // has one, and the kind of error.
    std::string text = me + ": a run would stop at line " + std::to_string(place.line);
    const std::string role = LineRole(place.line);
    if (!role.empty()) text.append(" (").append(role).append(")");
    text.append(": ").append(ErrorKindName(stop)).append(": ").append(PrintableText(stop.what())).append(";");
    platform.WriteError(text + AsItWas(file));
    return 1;
  }

  // Someone else's edit made meanwhile is not overwritten.
  const std::optional<ScriptStore::Content> now = store.Read(path, error);
  // WhyNotRecordable is asked again because equal bytes are not enough: the file may have gained a
  // hard link meanwhile. A file absent both times passes.
  if (!now || now->exists != before->exists || now->bytes != before->bytes || WhyNotRecordable(*now)) {
    platform.WriteError(me + ": " + PrintableText(path) + " changed during the recording;" + AsItWas(file));
    return kExitFileUnchanged;
  }
  // Built from the bytes first read, not from the zeroed copy, with the points the person gave.
  const std::string after = before->exists ? WithPointLines(before->bytes, desktop.Points())
                                           : NewScript(command.value_or(""), desktop.Points(), line_end);
  // A new script has no previous version, so no backup is asked for.
  const std::optional<std::string> backup =
      before->exists ? std::optional<std::string>(path + ".bak") : std::nullopt;
  std::string note;
  if (!store.Replace(path, after, backup, before->bytes, error, note)) {
    platform.WriteError(me + ": cannot write " + PrintableText(path) + ": " + PrintableText(error) + ";" + AsItWas(file));
    return kExitFileUnchanged;
  }
  // A note can come with a successful write; it goes to the error output and does not change the
  // exit code.
  if (!note.empty()) platform.WriteError(me + ": note: " + PrintableText(path) + ": " + PrintableText(note) + "\n");
  std::string done = "wrote the four points into " + PrintableText(path);
  if (backup) done.append(" (the previous version is ").append(PrintableText(*backup)).append(")");
  platform.Write(done.append("\n"));

  // The windows go beside the points: from now on a run clicks only where
  // the recorded window is.
  const std::string window_path = probe.Join(folder, std::string(kWindowFileName));
  // Read only now, for the wait that WindowFileFor carries over.
  const std::optional<ScriptStore::Content> old_windows = store.Read(window_path, error);
  const std::string windows = WindowFileFor(desktop.Windows(), screen, old_windows, line_end);
  // A window file that could not be read is not replaced, since its wait would be lost. The text
  // in error then comes from Read, otherwise from Replace.
  if (!old_windows || !store.Replace(window_path, windows, std::nullopt, "", error)) {
    platform.WriteError(me + ": cannot write " + PrintableText(window_path) + ": " + PrintableText(error) +
                        "; the points are written, but a run checks them against " + std::string(kWindowFileName) +
                        " as it was, or clicks without a check where there is none\n");
    // The code speaks of the window file here: the script already has its new points, as the
    // message says.
    return kExitFileUnchanged;
  }
  platform.Write("wrote the windows under them into " + PrintableText(window_path) + "\n\n");
  // The plan comes from checking the script at its path after the write, not from the values held
  // in memory.
  platform.Write(PlanText(CheckScript(probe, path)));
  return 0;
}

}  // namespace tunzo
