#include "platform/x11/start_questions_x11.h"

#include <X11/Xlib-xcb.h>

#include <iterator>

#include "platform/x11/frame_extents_x11.h"
#include "platform/x11/monitors_x11.h"
#include "platform/x11/window_facts_x11.h"
#include "platform/x11/xtest_input_x11.h"

namespace tunzo {

void AskStartQuestions(Display* display) {
  // The extensions are asked without waiting; Xlib's wait for the atoms then
  // takes their answers in the same round trip.
  PrefetchXTest(display);
  PrefetchMonitorExtensions(XGetXCBConnection(display));
  char* names[std::size(kFrameExtentsAtomNames) + std::size(kLookAtomNames)] = {};
  char** name = names;
  for (const char* frame_name : kFrameExtentsAtomNames) *name++ = const_cast<char*>(frame_name);
  for (const char* look_name : kLookAtomNames) *name++ = const_cast<char*>(look_name);
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display, names, static_cast<int>(std::size(names)), False, atoms);
}

}  // namespace tunzo
