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

std::vector<Atom> InternAtomNames(Display* display, std::span<const char* const> names) {
  // Xlib's call takes writable names; it only reads them.
  std::vector<char*> writable;
  for (const char* name : names) writable.push_back(const_cast<char*>(name));
  std::vector<Atom> atoms(names.size(), None);
  if (XInternAtoms(display, writable.data(), static_cast<int>(writable.size()), False, atoms.data()) == 0) {
    atoms.assign(names.size(), None);
  }
  return atoms;
}

DisplayConnection OpenDisplayConnection() {
  ReportLostDisplays();
  return DisplayConnection(XOpenDisplay(nullptr));
}

}  // namespace tunzo
