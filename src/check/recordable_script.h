// Whether a script file found by the recorder is one it may replace.
#pragma once

#include <optional>
#include <string>

#include "check/script_store.h"

namespace tunzo {

// Why the recorder leaves the file alone, or nothing when it may record
// into it (or the file does not exist yet):
//  - it is no plain file (a folder, a FIFO, a device): a FIFO would be read
//    as an empty script, a device as an endless one;
//  - it holds more than kMaxScriptFileBytes: no script a person recorded;
//  - it has other hard links: the file is replaced by a new one, which
//    would part this name from the others without a word, and a write in
//    place could leave every name with half a file.
std::optional<std::string> WhyNotRecordable(const ScriptStore::Content& content);

}  // namespace tunzo
