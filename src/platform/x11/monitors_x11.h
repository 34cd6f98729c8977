// The monitors of an X screen as RandR (1.5) reports them; where it reports
// none (an older server, or one whose RandR is off because Xinerama is on),
// the screens Xinerama reports; none at all means the screen is one monitor.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "core/x11_desktop_state.h"

namespace tunzo {

// Asks whether the server has the two extensions, without waiting.
void PrefetchMonitorExtensions(xcb_connection_t* connection);

// The questions, sent and not yet answered: they go with others in one
// round trip. Asking learns the extensions' presence first where it is not
// known yet.
struct MonitorQuestions {
  std::optional<unsigned int> randr;     // sequence numbers
  std::optional<unsigned int> xinerama;
};
MonitorQuestions AskMonitors(xcb_connection_t* connection, xcb_window_t root);

// Reads both answers (every question asked is answered or discarded).
std::vector<ScreenRect> Monitors(xcb_connection_t* connection, const MonitorQuestions& questions);

}  // namespace tunzo
