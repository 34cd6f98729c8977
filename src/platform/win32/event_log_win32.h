// The Windows event log, where a report goes that no box can show.
#pragma once

#include <string>

namespace tunzo::win32 {

// Writes text to the Application log as an error event of source "Tunzo",
// event ID 1, category 0, with text as its one insertion string (the
// source's message for ID 1 is that string alone). A failure (no right to
// write the log, no event log service) is passed over.
void ReportErrorEvent(const std::string& text);

}  // namespace tunzo::win32
