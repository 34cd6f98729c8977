#include "platform/x11/screen_lock_x11.h"

#include <X11/Xlib-xcb.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

WindowQuestions Ask(xcb_connection_t* connection, xcb_window_t window) {
  return {xcb_get_window_attributes(connection, window), xcb_get_geometry(connection, window),
          xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64)};
}

void Discard(xcb_connection_t* connection, const WindowQuestions& questions) {
  xcb_discard_reply(connection, questions.attributes.sequence);
  xcb_discard_reply(connection, questions.geometry.sequence);
  xcb_discard_reply(connection, questions.class_hint.sequence);
}

// The answers about one window; nothing for a window gone meanwhile.
std::optional<X11StackWindow> Answers(xcb_connection_t* connection, const WindowQuestions& questions) {
  const auto attributes = Take(xcb_get_window_attributes_reply(connection, questions.attributes, nullptr));
  const auto geometry = Take(xcb_get_geometry_reply(connection, questions.geometry, nullptr));
  const auto class_hint = Take(xcb_get_property_reply(connection, questions.class_hint, nullptr));
  if (!attributes || !geometry) return std::nullopt;
  X11StackWindow window;
  const int border = 2 * geometry->border_width;
  window.extent = {geometry->x, geometry->y, geometry->width + border, geometry->height + border};
  window.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  window.override_redirect = attributes->override_redirect != 0;
  window.input_only = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
  window.class_name = ClassName(class_hint.get());
  return window;
}

MonitorQuestions AskMonitors(xcb_connection_t* connection, xcb_window_t root) {
  MonitorQuestions questions;
  if (Present(connection, &xcb_randr_id)) questions.randr = xcb_randr_get_monitors(connection, root, 1);
  if (Present(connection, &xcb_xinerama_id)) questions.xinerama = xcb_xinerama_query_screens(connection);
  return questions;
}

}  // namespace

std::optional<X11DesktopFacts> ScreenLockX11::ReadFacts() {
  xcb_connection_t* connection = XGetXCBConnection(display_);
  const xcb_window_t root = static_cast<xcb_window_t>(DefaultRootWindow(display_));
  // One round trip: the tree, the root's extent, the monitors and the
  // questions about every window the last read found, all sent before the
  // first answer is read. The extensions' presence is learnt at the first
  // read, and windows new since the last one are asked about once the tree
  // names them: a second round trip then, and only then.
  const bool first_read = !extensions_known_;
  if (first_read) {
    xcb_prefetch_extension_data(connection, &xcb_randr_id);
    xcb_prefetch_extension_data(connection, &xcb_xinerama_id);
  }
  const xcb_query_tree_cookie_t tree_cookie = xcb_query_tree(connection, root);
  const xcb_get_geometry_cookie_t root_cookie = xcb_get_geometry(connection, root);
  MonitorQuestions monitor_questions;
  if (!first_read) monitor_questions = AskMonitors(connection, root);
  std::unordered_map<xcb_window_t, WindowQuestions> asked;
  for (const xcb_window_t window : known_) asked.emplace(window, Ask(connection, window));
  xcb_flush(connection);

  const auto tree = Take(xcb_query_tree_reply(connection, tree_cookie, nullptr));
  const auto root_geometry = Take(xcb_get_geometry_reply(connection, root_cookie, nullptr));
  if (!tree || !root_geometry) {
    for (const auto& [window, questions] : asked) Discard(connection, questions);
    Monitors(connection, monitor_questions);
    return std::nullopt;
  }
  if (first_read) {
    extensions_known_ = true;
    monitor_questions = AskMonitors(connection, root);
  }
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  for (int i = 0; i < count; ++i) {
    if (asked.find(children[i]) == asked.end()) asked.emplace(children[i], Ask(connection, children[i]));
  }
  xcb_flush(connection);

  X11DesktopFacts facts;
  facts.screen = {0, 0, root_geometry->width, root_geometry->height};
  // The tree lists the children bottom first; the facts, top first. A
  // window gone meanwhile is left out.
  for (int i = count; i-- > 0;) {
    const auto questions = asked.find(children[i]);
    if (const std::optional<X11StackWindow> window = Answers(connection, questions->second)) {
      facts.stack.push_back(*window);
    }
    asked.erase(questions);
  }
  // Windows the last read found that have gone since.
  for (const auto& [window, questions] : asked) Discard(connection, questions);
  known_.assign(children, children + count);
  facts.monitors = Monitors(connection, monitor_questions);
  return facts;
}

bool ScreenLockX11::Holds(std::optional<ScreenPoint> point) {
  const std::optional<X11DesktopFacts> facts = ReadFacts();
  if (!facts) return false;
  const LockerWindow window = FindLockerWindow(*facts, point);
  const std::optional<bool> held = NeedsGrabTest(window) ? std::optional<bool>(PointerHeldByAnother(display_))
                                                         : std::nullopt;
  return DecideX11ClickBarrier(window, held).has_value();
}

}  // namespace tunzo
