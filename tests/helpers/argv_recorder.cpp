// Writes the argument vector it was started with, argv[0] included, to the
// file named by $ARGV_RECORDER_LOG: one argument a line (a launched command
// line cannot hold a line feed), after a line "argc N". Appends, so one log
// holds every start.
//
//   ARGV_RECORDER_LOG=/tmp/argv.log argv_recorder ARG...
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* log = std::getenv("ARGV_RECORDER_LOG");
  if (log == nullptr) return 2;
  std::FILE* file = std::fopen(log, "ab");
  if (file == nullptr) return 2;
  std::fprintf(file, "argc %d\n", argc);
  for (int i = 0; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
  return std::fclose(file) == 0 ? 0 : 2;
}
