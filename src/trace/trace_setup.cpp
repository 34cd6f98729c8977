#include "trace/trace_setup.h"

#include <fstream>

#include "core/printable_text.h"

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

void Warn(Shell& shell, std::string_view why, const std::string& path) {
  std::string line = "tunzo: TUNZO_TRACE: ";
  line += why;
  line += ' ';
  line += PrintableText(path);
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

// The pictures' folder as a full path (a relative one is taken from the
// folder the run starts in, since launches move the current directory);
// nothing, after one warning, when its index cannot be written there.
std::optional<std::string> PictureFolder(Shell& shell, Desktop& desktop, PathStyle style, ScreenPictures* pictures) {
  const std::optional<std::string> value = shell.EnvironmentVariable("TUNZO_SHOTS");
  if (!value || value->empty()) return std::nullopt;
  if (pictures == nullptr) {
    WarnAboutPictures(shell, "pictures are not taken on this system");
    return std::nullopt;
  }
  std::string folder = *value;
  const char separator = desktop.LaunchFolderRules().separators.front();
  if (!IsAbsolutePath(folder, style)) {
    std::string full = desktop.CurrentDirectory();
    full += separator;
    full += folder;
    folder = full;
  }
  std::string index = folder;
  index += separator;
  index += "index.html";
  // Written now, empty, so that a folder that cannot be written is known
  // before the first step; the run's pictures fill it at the end.
  std::ofstream probe(index, std::ios::binary | std::ios::trunc);
  probe << PictureIndexHtml("Tunzo run", {});
  probe.flush();
  if (!probe) {
    std::string what = "cannot write to ";
    what += folder;
    WarnAboutPictures(shell, what);
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::unique_ptr<Trace> StartTrace(Shell& shell, Desktop& desktop, PathStyle style, const TraceFileOpener& open_file,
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
    case TraceTarget::kFile:
      sink = open_file(setting.path);
      if (!sink) Warn(shell, "cannot write to", setting.path);
      break;
  }
  const std::optional<std::string> folder = PictureFolder(shell, desktop, style, pictures);
  if (!sink && !folder) return nullptr;
  auto trace = std::make_unique<Trace>(desktop, std::move(sink), facts());
  if (folder) {
    trace->observer().TakePictures(*pictures, *folder,
                                   [&shell](std::string_view what) { WarnAboutPictures(shell, what); });
  }
  return trace;
}

}  // namespace tunzo
