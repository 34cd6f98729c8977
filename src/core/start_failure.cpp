#include "core/start_failure.h"

#include <cerrno>

#include "core/printable_text.h"

namespace tunzo {
namespace {

// The errors execve and posix_spawnp document, in the C library's words.
// The words are kept here rather than asked of strerror, which speaks the
// user's language once a locale is set: the run and the checker must say
// the same thing whatever the locale.
const char* PosixWords(int error_number) {
  switch (error_number) {
    case EPERM: return "Operation not permitted";
    case ENOENT: return "No such file or directory";
    case EIO: return "Input/output error";
    case E2BIG: return "Argument list too long";
    case ENOEXEC: return "Exec format error";
    case ENOMEM: return "Cannot allocate memory";
    case EACCES: return "Permission denied";
    case EFAULT: return "Bad address";
    case ENOTDIR: return "Not a directory";
    case EISDIR: return "Is a directory";
    case EINVAL: return "Invalid argument";
    case ENFILE: return "Too many open files in system";
    case EMFILE: return "Too many open files";
    case ETXTBSY: return "Text file busy";
    case ENAMETOOLONG: return "File name too long";
    case ELOOP: return "Too many levels of symbolic links";
    case EAGAIN: return "Resource temporarily unavailable";
    case ENODEV: return "No such device";
    case ETIMEDOUT: return "Connection timed out";
#ifdef ESTALE
    case ESTALE: return "Stale file handle";
#endif
#ifdef ELIBBAD
    case ELIBBAD: return "Accessing a corrupted shared library";
#endif
    default: return nullptr;
  }
}

}  // namespace

std::string PosixStartReason(int error_number) {
  if (const char* words = PosixWords(error_number)) return words;
  return "error " + std::to_string(error_number);
}

std::string WinExecStartReason(unsigned result) {
  switch (result) {
    case 0: return "The system is out of memory or resources";
    case 2: return "The specified file was not found";
    case 3: return "The specified path was not found";
    case 11: return "The .exe file is invalid";
    default: return "WinExec error " + std::to_string(result);
  }
}

std::string ShownProgram(std::string_view program) {
  if (program.size() <= kShownProgramLimit) return PrintableText(program);
  return PrintableText(program.substr(0, kShownProgramLimit)) + "... (" + std::to_string(program.size()) + " bytes)";
}

std::string CouldNotStartLine(int line, std::string_view program, std::string_view reason) {
  std::string text = "tunzo: line ";
  text.append(std::to_string(line)).append(": could not start \"").append(ShownProgram(program));
  return text.append("\": ").append(PrintableText(reason));
}

}  // namespace tunzo
