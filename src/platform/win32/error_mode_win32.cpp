#include "platform/win32/error_mode_win32.h"

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

void FailCriticalErrorsWithoutBoxes() {
  // Fault boxes (SEM_NOGPFAULTERRORBOX) stay: a crash must still be seen.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace tunzo::win32
