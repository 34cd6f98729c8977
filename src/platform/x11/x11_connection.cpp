#include "platform/x11/x11_connection.h"

#include <unistd.h>

#include <string>

#include "core/run_stage.h"

namespace tunzo {
namespace {

// Xlib calls this when the connection breaks (the server ended, a remote
// display dropped, the session closed). Returning would let Xlib end the
// process with its own words, so it reports and ends the process itself,
// without touching the connection or anything that might wait on it.
int ReportLostDisplay(Display* display) {
  const std::string report = DisplayLostReport(display != nullptr ? DisplayString(display) : XDisplayName(nullptr));
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, report.data(), report.size());
  _exit(1);
}

}  // namespace

void ReportLostDisplays() { XSetIOErrorHandler(ReportLostDisplay); }

DisplayConnection OpenDisplayConnection() {
  ReportLostDisplays();
  return DisplayConnection(XOpenDisplay(nullptr));
}

}  // namespace tunzo
