#include "trace/trace_file.h"

namespace tunzo {

std::string RotatedTraceFileName(const std::string& path) { return path + ".1"; }

AppendedFile OpenTraceFile(OutputFiles& files, const std::string& path) {
  AppendedFile file = files.OpenAppended(path);
  if (!file.sink || file.size < kTraceFileRotateBytes) return file;
  // Closed before the rename, which Windows refuses for an open file. When
  // the rename fails (another run holds the file), the run appends to the
  // full file rather than lose its records.
  file.sink.reset();
  files.Rename(path, RotatedTraceFileName(path));
  return files.OpenAppended(path);
}

}  // namespace tunzo
