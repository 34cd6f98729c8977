// Where the C++ library raises its own errors (a string grown past its
// largest size, an index out of range, memory exhausted). The library's own
// versions raise std::length_error and its kind, whose message is held in
// the library's second, reference-counted string type: linking them alone
// brings that whole type into the program, about 60 KB of the 32-bit file.
// These raise the same errors as the library's where no string is involved
// (std::bad_alloc and its kind) and otherwise a LibraryError with the same
// text; the run modes report any of them alike, as "Exception" with its
// message. A definition missing here makes the link take the library's
// file as well, which then fails with a duplicate definition: never quietly.
#include <bits/functexcept.h>

#include <exception>
#include <new>
#include <typeinfo>

namespace tunzo::win32 {
namespace {

class LibraryError : public std::exception {
 public:
  explicit LibraryError(const char* message) : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;
};

}  // namespace
}  // namespace tunzo::win32

namespace std {

using tunzo::win32::LibraryError;

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* message) { throw LibraryError(message); }
void __throw_domain_error(const char* message) { throw LibraryError(message); }
void __throw_invalid_argument(const char* message) { throw LibraryError(message); }
void __throw_length_error(const char* message) { throw LibraryError(message); }
void __throw_out_of_range(const char* message) { throw LibraryError(message); }
// The format's arguments (an index and a size) are left out of the text.
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryError(format); }
void __throw_runtime_error(const char* message) { throw LibraryError(message); }
void __throw_range_error(const char* message) { throw LibraryError(message); }
void __throw_overflow_error(const char* message) { throw LibraryError(message); }
void __throw_underflow_error(const char* message) { throw LibraryError(message); }

}  // namespace std
