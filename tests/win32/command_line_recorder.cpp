// Writes the command line it was started with, exactly as Windows hands it
// over (GetCommandLineA), to the file named by %COMMAND_LINE_LOG%.
//
//   set COMMAND_LINE_LOG=Z:\tmp\log.txt & command_line_recorder ANYTHING
#include "helper_util.h"

int main() {
  char log[MAX_PATH * 4];
  const DWORD length = ::GetEnvironmentVariableA("COMMAND_LINE_LOG", log, sizeof log);
  if (length == 0 || length >= sizeof log) return 2;
  return helper::WriteWholeFile(log, ::GetCommandLineA()) ? 0 : 2;
}
