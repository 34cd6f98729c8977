// The script file, opened and read with the Win32 file API.
#pragma once

#include <memory>
#include <string>

#include "core/script_reader.h"

namespace tunzo::win32 {

// Opens name (relative to the current directory) for reading, shared with
// other readers only, so no other program may write or delete it while a run
// holds it. Raises EInOutError with the system's error code when it cannot
// (2 "File not found", 32 when another program holds it open for writing).
std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name);

}  // namespace tunzo::win32
