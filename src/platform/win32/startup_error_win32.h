// An error of the program's start (the main window or its font could not be
// made), reported by WinMain. Its message is a fixed text.
#pragma once

#include <exception>

namespace tunzo::win32 {

class StartupError : public std::exception {
 public:
  explicit StartupError(const char* message) : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;
};

}  // namespace tunzo::win32
