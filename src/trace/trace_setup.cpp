/*
 * Reads the two environment variables, makes a sink and a pictures' folder from them, and joins
 * what it got in one Trace. The two halves fail separately: a refused file or folder gives a
 * warning and leaves its own pointer null, and no trace is made only when both are null. The sink
 * for standard error and the pictures' warning both keep a reference to the shell, so the shell
 * must outlive the trace.
 */
#include "trace/trace_setup.h"

#include "core/printable_text.h"
#include "trace/trace_file.h"

namespace tunzo {
namespace {

class StandardErrorSink : public TraceSink {
 public:
  explicit StandardErrorSink(Shell& shell) : shell_(shell) {}
  void WriteLine(std::string_view record) override {
    // One write a record, so that lines of other writers never cut into it.
    std::string line(record);
    line += shell_.PrintedLineEnd();
    shell_.WriteStandardError(line);
  }

 private:
  Shell& shell_;
};

// "tunzo: TUNZO_TRACE: cannot write to /x/t.log (a symbolic link); ...".
void Warn(Shell& shell, std::string_view what, const std::string& path, std::string_view why = {}) {
  std::string line = "tunzo: TUNZO_TRACE: ";
  line += what;
  line += ' ';
  // The path is the variable's own text and may hold bytes that do not print.
  line += PrintableText(path);
  if (!why.empty()) {
    line += " (";
    line += PrintableText(why);
    line += ')';
  }
  line += "; the run goes on without a trace";
  line += shell.PrintedLineEnd();
  shell.WriteStandardError(line);
}

void WarnAboutPictures(Shell& shell, std::string_view what) {
  std::string line = "tunzo: TUNZO_SHOTS: ";
  line += PrintableText(what);
  line += "; the run goes on without pictures";
  line += shell.PrintedLineEnd();
  shell.WriteStandardError(line);
}

// The pictures' folder, at its full path (a relative one is taken from the
// folder the run starts in, since launches move the current directory),
// made when missing; nothing, after one warning, when it cannot be used.
std::unique_ptr<ShotsFolder> PictureFolder(Shell& shell, Desktop& desktop, PathStyle style, OutputFiles& files,
                                           ScreenPictures* pictures) {
  const std::optional<std::string> value = shell.EnvironmentVariable("TUNZO_SHOTS");
  if (!value || value->empty()) return nullptr;
  if (pictures == nullptr) {
    WarnAboutPictures(shell, "pictures are not taken on this system");
    return nullptr;
  }
  const FolderRules rules = desktop.LaunchFolderRules();
  std::string folder = *value;
  if (!IsAbsolutePath(folder, style)) folder = JoinedPath(desktop.CurrentDirectory(), folder, rules);
  auto shots = std::make_unique<ShotsFolder>(files, folder, rules);
  // Prepare returns a reason when it fails and nothing when it succeeds, so a value here means the
  // folder is given up.
  if (const std::optional<std::string> why = shots->Prepare()) {
    WarnAboutPictures(shell, *why);
    return nullptr;
  }
  return shots;
}

}  // namespace

std::unique_ptr<Trace> StartTrace(Shell& shell, Desktop& desktop, PathStyle style, OutputFiles& files,
                                  ScreenPictures* pictures, const std::function<RunFacts()>& facts) {
  const TraceSetting setting = ReadTraceSetting(shell.EnvironmentVariable("TUNZO_TRACE"), style);
  std::unique_ptr<TraceSink> sink;
  switch (setting.target) {
    case TraceTarget::kOff:
      break;
    case TraceTarget::kNotAbsolute:
      Warn(shell, "not an absolute path:", setting.path);
      break;
    case TraceTarget::kStandardError:
      sink = std::make_unique<StandardErrorSink>(shell);
      break;
    case TraceTarget::kFile: {
      AppendedFile file = OpenTraceFile(files, setting.path);
      sink = std::move(file.sink);
      if (!sink) Warn(shell, "cannot write to", setting.path, file.why);
      break;
    }
  }
  // Done whatever the trace's target was, so pictures can be taken with the trace off or refused.
  std::unique_ptr<ShotsFolder> folder = PictureFolder(shell, desktop, style, files, pictures);
  // Leaving before facts() is called spares a run with neither output the work of gathering them.
  if (!sink && !folder) return nullptr;
  auto trace = std::make_unique<Trace>(desktop, std::move(sink), facts());
  if (folder) {
    // PictureFolder returns null when pictures is null, so a folder here means the pointer can be
    // dereferenced.
    trace->TakePictures(*pictures, std::move(folder),
                        [&shell](std::string_view what) { WarnAboutPictures(shell, what); });
  }
  return trace;
}

}  // namespace tunzo
