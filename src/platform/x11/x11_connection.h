// The program's one connection to the X server.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <span>
#include <vector>

namespace tunzo {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// Opens the display named by $DISPLAY; null when there is none. Every
// connection's loss is reported as ReportLostDisplays says.
DisplayConnection OpenDisplayConnection();

// The atoms of names, in their order, asked in one round trip (none for
// names Xlib was asked before: it keeps them); all None where the server
// refused one.
std::vector<Atom> InternAtomNames(Display* display, std::span<const char* const> names);

// From now on, when a connection to an X server breaks, the process writes
// which display went away and where the program had got to on standard
// error, and ends at once with exit code 1. Installed again after the
// toolkit starts, which may set a handler of its own.
void ReportLostDisplays();

}  // namespace tunzo
