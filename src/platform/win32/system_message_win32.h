// The system's words for an error code.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

// FormatMessage's text for code, without its closing full stop and line
// end; "error N" where the system has none.
std::string SystemMessage(DWORD code);

}  // namespace tunzo::win32
