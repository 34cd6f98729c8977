#include "platform/x11/toolkit_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/printable_text.h"
#include "platform/posix/program_path_posix.h"
#include "platform/posix/standard_error_posix.h"

namespace tunzo {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  WriteStandardError("tunzo: cannot show a window: " + PrintableText(what) + "\n");
  std::exit(1);
}

// The module is only ever looked for relative to the program's own file.
// Without that file's place there is no safe guess: the current directory
// is wherever the script's last launch went, and a module found from there
// would run inside tunzo. A path fixed at build time is no answer either,
// since an installed tree may be moved (cmake --install --prefix) and would
// then load another installation's module.
std::string ProgramFolder() {
  const std::string program = ProgramPath();
  if (program.empty()) {
    Fail("its own file cannot be found (/proc/self/exe cannot be read), so neither can its module " TUNZO_TOOLKIT_FILE);
  }
  return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

Toolkit& LoadToolkit(Display* display) {
  static Toolkit* toolkit = nullptr;
  if (toolkit != nullptr) return *toolkit;

  const std::string folder = ProgramFolder();
  const std::string candidates[] = {folder + TUNZO_TOOLKIT_INSTALL_DIR "/" TUNZO_TOOLKIT_FILE,
                                    folder + TUNZO_TOOLKIT_FILE};
  const std::string* found = nullptr;
  for (const std::string& candidate : candidates) {
    if (access(candidate.c_str(), F_OK) == 0) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) Fail("its module " TUNZO_TOOLKIT_FILE " is missing (looked for " + candidates[0] + ")");

  // Never unloaded: its windows, fonts and handlers live as long as the process.
  void* module = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) Fail(std::string("its module cannot be loaded: ") + dlerror());
  const auto open = reinterpret_cast<OpenToolkitFunction>(dlsym(module, kOpenToolkitSymbol));
  if (open == nullptr) Fail("its module " + *found + " is not a Tunzo toolkit module");
  toolkit = open(TUNZO_VERSION, display);
  if (toolkit == nullptr) Fail("its module " + *found + " belongs to another version of Tunzo (this is " TUNZO_VERSION ")");
  return *toolkit;
}

}  // namespace tunzo
