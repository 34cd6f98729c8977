// Synthesized pointer input: XTest's one request, FakeInput, written
// straight onto the display's XCB connection. Xlib's XTest library would
// ask the server about three more extensions and the XTest version first,
// each a round trip, and bring two more shared libraries to load.
#pragma once

#include <X11/Xlib.h>

#include "core/geometry.h"

namespace tunzo {

// Asks whether the display offers XTest, without waiting for the answer.
void PrefetchXTest(Display* display);

// Whether the display offers XTest, through which the pointer moves and
// clicks: without it every move and click would fail unseen. Waits for the
// answer where PrefetchXTest has not asked already.
bool HasXTest(Display* display);

// Pointer motion to point on the given root window, and the press or release
// of a button. Queued like any request: sent by the next flush, in order
// with Xlib's requests.
void FakeMotion(Display* display, Window root, ScreenPoint point);
void FakeButton(Display* display, unsigned int button, bool pressed);

}  // namespace tunzo
