// What happens to an exception nobody catches. The program has no console
// to print on, so the C++ library's own handler, which names the exception's
// type on standard error, would only add its demangler and the C library's
// formatted output (about 50 KB) to the program. Every error of the tool is
// caught and reported by the run modes; this ends the process as the
// library's handler would after printing.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
