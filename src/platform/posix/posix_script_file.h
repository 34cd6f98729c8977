// The script file on POSIX systems: opened read-only under a shared advisory
// lock, which stands in for "other programs may read it but not write it".
#pragma once

#include <memory>
#include <string>

#include "core/script_reader.h"

namespace tunzo {

// Opens name (relative to the current directory). Raises EInOutError: "File
// not found" and the like from errno, "File access denied" for a folder, and
// "I/O error 32" while another program holds an exclusive lock on the file.
std::unique_ptr<ByteSource> OpenSharedForReading(const std::string& name);

}  // namespace tunzo
