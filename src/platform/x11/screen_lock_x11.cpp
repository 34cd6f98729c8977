#include "platform/x11/screen_lock_x11.h"

#include <X11/Xlib-xcb.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tunzo {
namespace {

// A reply of XCB's, freed with free().
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Take(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

// WM_CLASS holds the instance name, a zero byte, then the class name.
std::string ClassName(const xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->format != 8) return "";
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
  const std::string both(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  const std::size_t zero = both.find('\0');
  if (zero == std::string::npos) return "";
  const std::string rest = both.substr(zero + 1);
  return rest.substr(0, rest.find('\0'));
}

struct WindowQuestions {
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_geometry_cookie_t geometry;
  xcb_get_property_cookie_t class_hint;
};

bool Present(xcb_connection_t* connection, xcb_extension_t* extension) {
  const xcb_query_extension_reply_t* reply = xcb_get_extension_data(connection, extension);
  return reply != nullptr && reply->present != 0;
}

// The monitors as XRandR (1.5) reports them; where it reports none (an
// older server, or one whose RandR is off because Xinerama is on), the
// screens Xinerama reports; none at all means the screen is one monitor.
struct MonitorQuestions {
  std::optional<xcb_randr_get_monitors_cookie_t> randr;
  std::optional<xcb_xinerama_query_screens_cookie_t> xinerama;
};

std::vector<ScreenRect> Monitors(xcb_connection_t* connection, const MonitorQuestions& questions) {
  std::vector<ScreenRect> monitors;
  if (questions.randr) {
    const auto reply = Take(xcb_randr_get_monitors_reply(connection, *questions.randr, nullptr));
    if (reply) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
           xcb_randr_monitor_info_next(&it)) {
        monitors.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
      }
    }
  }
  if (questions.xinerama) {
    const auto reply = Take(xcb_xinerama_query_screens_reply(connection, *questions.xinerama, nullptr));
    if (reply && monitors.empty()) {
      for (auto it = xcb_xinerama_query_screens_screen_info_iterator(reply.get()); it.rem > 0;
           xcb_xinerama_screen_info_next(&it)) {
        monitors.push_back({it.data->x_org, it.data->y_org, it.data->width, it.data->height});
      }
    }
  }
  return monitors;
}

// Whether another client holds the pointer: a test grab is refused. One
// that succeeds is released and sent at once, so that no other program
// finds the pointer taken.
bool PointerHeldByAnother(Display* display) {
  const int result = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime);
  if (result == GrabSuccess) {
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    return false;
  }
  return result == AlreadyGrabbed || result == GrabFrozen;
}

}  // namespace

std::optional<X11DesktopFacts> ReadX11DesktopFacts(Display* display) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  const xcb_window_t root = static_cast<xcb_window_t>(DefaultRootWindow(display));
  // The first round trip: the extensions' presence (asked once for the
  // connection's life), the tree and the root's extent.
  xcb_prefetch_extension_data(connection, &xcb_randr_id);
  xcb_prefetch_extension_data(connection, &xcb_xinerama_id);
  const xcb_query_tree_cookie_t tree_cookie = xcb_query_tree(connection, root);
  const xcb_get_geometry_cookie_t root_cookie = xcb_get_geometry(connection, root);
  const auto tree = Take(xcb_query_tree_reply(connection, tree_cookie, nullptr));
  const auto root_geometry = Take(xcb_get_geometry_reply(connection, root_cookie, nullptr));
  if (!tree || !root_geometry) return std::nullopt;

  // The second: every child's questions and the monitors, all sent before
  // the first answer is read.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  std::vector<WindowQuestions> questions;
  questions.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    questions.push_back({xcb_get_window_attributes(connection, children[i]), xcb_get_geometry(connection, children[i]),
                         xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64)});
  }
  MonitorQuestions monitor_questions;
  if (Present(connection, &xcb_randr_id)) monitor_questions.randr = xcb_randr_get_monitors(connection, root, 1);
  if (Present(connection, &xcb_xinerama_id)) monitor_questions.xinerama = xcb_xinerama_query_screens(connection);
  xcb_flush(connection);

  X11DesktopFacts facts;
  facts.screen = {0, 0, root_geometry->width, root_geometry->height};
  // The tree lists the children bottom first; the facts, top first.
  facts.stack.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto attributes = Take(xcb_get_window_attributes_reply(connection, questions[i].attributes, nullptr));
    const auto geometry = Take(xcb_get_geometry_reply(connection, questions[i].geometry, nullptr));
    const auto class_hint = Take(xcb_get_property_reply(connection, questions[i].class_hint, nullptr));
    // A window gone meanwhile keeps its place in the stack, unviewable.
    if (!attributes || !geometry) continue;
    X11StackWindow& window = facts.stack[static_cast<std::size_t>(count - 1 - i)];
    const int border = 2 * geometry->border_width;
    window.extent = {geometry->x, geometry->y, geometry->width + border, geometry->height + border};
    window.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    window.override_redirect = attributes->override_redirect != 0;
    window.input_only = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    window.class_name = ClassName(class_hint.get());
  }
  facts.monitors = Monitors(connection, monitor_questions);
  return facts;
}

bool ScreenLockerHolds(Display* display, std::optional<ScreenPoint> point) {
  const std::optional<X11DesktopFacts> facts = ReadX11DesktopFacts(display);
  if (!facts) return false;
  const LockerWindow window = FindLockerWindow(*facts, point);
  const std::optional<bool> held = NeedsGrabTest(window) ? std::optional<bool>(PointerHeldByAnother(display))
                                                         : std::nullopt;
  return DecideX11ClickBarrier(window, held).has_value();
}

}  // namespace tunzo
