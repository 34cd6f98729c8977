#include "core/errors.h"

namespace tunzo {

EInOutError::EInOutError(int code, const void* raise_address)
    : EInOutError(code, InOutErrorMessage(code), raise_address) {}

EInOutError::EInOutError(int code, const std::string& message, const void* raise_address)
    : Exception(message, raise_address), code_(code) {}

EDesktopUnreachable::EDesktopUnreachable(ClickBarrier barrier, const void* raise_address)
    : Exception(DesktopUnreachableMessage(barrier), raise_address), barrier_(barrier) {}

namespace {

// Every barrier's words, in one place: the report's message, the checker's
// finding and its name in the checker's JSON.
constexpr ClickBarrierText kBarrierTexts[] = {
    {ClickBarrier::kLocked, "The desktop is locked: clicks cannot reach any program.", "the desktop is locked now",
     "locked"},
    {ClickBarrier::kHidden, "The desktop is not visible: clicks cannot reach any program.",
     "the desktop is not visible now", "hidden"},
    {ClickBarrier::kOtherDesktop,
     "Another desktop has the input (a locked workstation or a secure desktop): clicks cannot reach any program.",
     "another desktop has the input now", "other desktop"},
    {ClickBarrier::kDisconnected, "The session is disconnected: clicks cannot reach any program.",
     "the session is disconnected now", "disconnected"},
    {ClickBarrier::kInputRefused, "The system refused the pointer input: the click was not made.",
     "the system refuses the pointer input now", "input refused"},
};

}  // namespace

const ClickBarrierText& BarrierText(ClickBarrier barrier) {
  for (const ClickBarrierText& text : kBarrierTexts) {
    if (text.barrier == barrier) return text;
  }
  return kBarrierTexts[0];  // not reached: every barrier has a row
}

std::string DesktopUnreachableMessage(ClickBarrier barrier) { return BarrierText(barrier).message; }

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
