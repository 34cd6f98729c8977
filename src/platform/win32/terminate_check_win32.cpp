// What happens to an exception nobody catches in the checker. The C++
// library's own handler names the exception's type, which takes its
// demangler (about 45 KB) into the program; this says what the exception
// says instead, on the console the checker writes to, and ends the process
// as the library's handler would.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  const char* what = "the program was ended without an exception";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
      what = "an exception of no known kind";
    }
  }
  std::fputs("TunzoCheck: ended by an error it could not handle: ", stderr);
  std::fputs(what, stderr);
  std::fputs("\n", stderr);
  std::abort();
}

}  // namespace __gnu_cxx
