// Holds a file open for writing, as an editor would, so that no other
// program may open it for reading only.
//
// Usage: file_holder FILE READY_FILE STOP_FILE [TIMEOUT_MS=60000]
// Creates READY_FILE once FILE is open and lets go of FILE when STOP_FILE
// appears (or after the timeout).
#include "helper_util.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const HANDLE file = ::CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  if (!helper::WriteWholeFile(argv[2], "held\n")) return 2;
  const DWORD timeout_ms = helper::ArgumentOr(argc, argv, 4, 60000);
  const DWORD start = ::GetTickCount();
  while (::GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES && ::GetTickCount() - start < timeout_ms) {
    ::Sleep(20);
  }
  ::CloseHandle(file);
  return 0;
}
