#include "core/errors.h"

namespace tunzo {

EInOutError::EInOutError(int code, const void* raise_address)
    : EInOutError(code, InOutErrorMessage(code), raise_address) {}

EInOutError::EInOutError(int code, const std::string& message, const void* raise_address)
    : Exception(message, raise_address), code_(code) {}

EDesktopUnreachable::EDesktopUnreachable(ClickBarrier barrier, const void* raise_address)
    : Exception(DesktopUnreachableMessage(barrier), raise_address), barrier_(barrier) {}

std::string DesktopUnreachableMessage(ClickBarrier barrier) {
  switch (barrier) {
    case ClickBarrier::kLocked: return "The desktop is locked: clicks cannot reach any program.";
    case ClickBarrier::kHidden: return "The desktop is not visible: clicks cannot reach any program.";
    case ClickBarrier::kOtherDesktop:
      return "Another desktop has the input (a locked workstation or a secure desktop): clicks cannot reach any "
             "program.";
    case ClickBarrier::kDisconnected: return "The session is disconnected: clicks cannot reach any program.";
    case ClickBarrier::kInputRefused: return "The system refused the pointer input: the click was not made.";
  }
  return "Clicks cannot reach any program.";
}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

[[gnu::noinline]] void RaiseConvertError(std::string_view offending_text) {
  throw EConvertError("'" + std::string(offending_text) + "' is not a valid integer value",
                      __builtin_return_address(0));
}

[[gnu::noinline]] void RaiseInOutError(int code) {
  throw EInOutError(code, __builtin_return_address(0));
}

[[gnu::noinline]] void RaiseInOutError(int code, const std::string& message) {
  throw EInOutError(code, message, __builtin_return_address(0));
}

[[gnu::noinline]] void RaiseDesktopUnreachable(ClickBarrier barrier) {
  throw EDesktopUnreachable(barrier, __builtin_return_address(0));
}

[[gnu::noinline]] void RaiseWindowCheck(const std::string& message) {
  throw EWindowCheck(message, __builtin_return_address(0));
}

}  // namespace tunzo
