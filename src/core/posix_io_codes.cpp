/*
 * Maps errno values to the codes that have messages; 0 from MappedCode means no mapping, and the
 * errno value then stands as its own code, with its message built here.
 */
#include "core/posix_io_codes.h"

#include <cerrno>

#include "core/errors.h"

namespace tunzo {
namespace {

int MappedCode(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR: return 2;
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    default: return 0;
  }
}

}  // namespace

IoFailure IoFailureFromErrno(int error_number) {
  if (const int code = MappedCode(error_number)) return {code, InOutErrorMessage(code)};
  return {error_number, "I/O error " + std::to_string(error_number)};
}

}  // namespace tunzo
