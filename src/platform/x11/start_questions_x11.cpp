#include "platform/x11/start_questions_x11.h"

#include <X11/Xlib-xcb.h>

#include <iterator>
#include <vector>

#include "platform/x11/frame_extents_x11.h"
#include "platform/x11/monitors_x11.h"
#include "platform/x11/window_facts_x11.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/xtest_input_x11.h"

namespace tunzo {

void AskStartQuestions(Display* display) {
  // The extensions are asked without waiting; Xlib's wait for the atoms then
  // takes their answers in the same round trip.
  PrefetchXTest(display);
  PrefetchMonitorExtensions(XGetXCBConnection(display));
  std::vector<const char*> names(std::begin(kFrameExtentsAtomNames), std::end(kFrameExtentsAtomNames));
  names.insert(names.end(), std::begin(kLookAtomNames), std::end(kLookAtomNames));
  InternAtomNames(display, names);
}

}  // namespace tunzo
