// The error kinds the tool raises and the messages they carry.
//
// Errors travel as C++ exceptions up to the top of the current run mode,
// which alone reports them. Each error remembers the code address at which it
// was raised, so the unattended report can name that place.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/click_barrier.h"

namespace tunzo {

// The message is held as a plain string: std::runtime_error's own copy of
// it would link the library's second, reference-counted string type (some
// 60 KB in the 32-bit Windows program).
class Exception : public std::exception {
 public:
  Exception(const std::string& message, const void* raise_address)
      : message_(message), raise_address_(raise_address) {}
  const char* what() const noexcept override { return message_.c_str(); }

  // The error kind's name as the reports show it ("EConvertError", ...).
  virtual const char* KindName() const noexcept = 0;
  std::string Message() const { return what(); }
  // The return address of the call that raised this error; null when unknown.
  const void* RaiseAddress() const noexcept { return raise_address_; }

 private:
  std::string message_;
  const void* raise_address_;
};

// Text that should have been an integer was not.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  const char* KindName() const noexcept override { return "EConvertError"; }
};

// The I/O error of a file that does not exist ("File not found").
inline constexpr int kFileNotFoundCode = 2;

// The script file could not be opened or read. Code is the I/O result code
// that chose the message (2 file not found, 32 sharing violation, ...).
class EInOutError : public Exception {
 public:
  EInOutError(int code, const void* raise_address);
  EInOutError(int code, const std::string& message, const void* raise_address);
  const char* KindName() const noexcept override { return "EInOutError"; }
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// No click can reach any program: the desktop is locked, hidden or taken by
// another desktop, the session is disconnected, or the system refused the
// pointer input. Barrier is what was found; it chose the message.
class EDesktopUnreachable : public Exception {
 public:
  EDesktopUnreachable(ClickBarrier barrier, const void* raise_address);
  const char* KindName() const noexcept override { return "EDesktopUnreachable"; }
  ClickBarrier Barrier() const noexcept { return barrier_; }

 private:
  ClickBarrier barrier_;
};

// A click was not made because the window under its point is not the one
// the recording saw there (or the screen is not the recorded one, or the
// window file cannot be read): the run stops rather than click elsewhere.
class EWindowCheck : public Exception {
 public:
  using Exception::Exception;
  const char* KindName() const noexcept override { return "EWindowCheck"; }
};

// What is said of a barrier: the report's message ("The desktop is locked:
// clicks cannot reach any program."), the checker's finding ("the desktop is
// locked now") and the checker's JSON name ("locked").
struct ClickBarrierText {
  ClickBarrier barrier;
  const char* message;
  const char* finding;
  const char* json_name;
};
const ClickBarrierText& BarrierText(ClickBarrier barrier);

// The report's message for a barrier (BarrierText's).
std::string DesktopUnreachableMessage(ClickBarrier barrier);

// The message for an I/O result code: "File not found" for 2, ..., and
// "I/O error N" for codes without a message of their own.
std::string InOutErrorMessage(int code);

// Raise helpers. They are never inlined so that the address they record is
// the place in the caller where the error arose.
[[noreturn]] void RaiseConvertError(std::string_view offending_text);
[[noreturn]] void RaiseInOutError(int code);
// The same with a message of its own, for codes that are not the system's.
[[noreturn]] void RaiseInOutError(int code, const std::string& message);
[[noreturn]] void RaiseDesktopUnreachable(ClickBarrier barrier);
[[noreturn]] void RaiseWindowCheck(const std::string& message);

}  // namespace tunzo
