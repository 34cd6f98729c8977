#include "trace/trace_setup.h"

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

}  // namespace

std::unique_ptr<Trace> StartTrace(Shell& shell, Desktop& desktop, PathStyle style, const TraceFileOpener& open_file,
                                  const std::function<RunFacts()>& facts) {
  const TraceSetting setting = ReadTraceSetting(shell.EnvironmentVariable("TUNZO_TRACE"), style);
  std::unique_ptr<TraceSink> sink;
  switch (setting.target) {
    case TraceTarget::kOff:
      return nullptr;
    case TraceTarget::kNotAbsolute:
      Warn(shell, "not an absolute path:", setting.path);
      return nullptr;
    case TraceTarget::kStandardError:
      sink = std::make_unique<StandardErrorSink>(shell);
      break;
    case TraceTarget::kFile:
      sink = open_file(setting.path);
      if (!sink) {
        Warn(shell, "cannot write to", setting.path);
        return nullptr;
      }
      break;
  }
  return std::make_unique<Trace>(desktop, std::move(sink), facts());
}

}  // namespace tunzo
