#include "platform/x11/screen_lock_x11.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/x11/monitors_x11.h"
#include "platform/x11/xcb_reply_x11.h"

namespace tunzo {
namespace {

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

}  // namespace

std::optional<X11DesktopFacts> ScreenLockX11::ReadFacts(std::optional<ScreenPoint> point) {
  top_level_.reset();
  xcb_connection_t* connection = XGetXCBConnection(display_);
  const xcb_window_t root = static_cast<xcb_window_t>(DefaultRootWindow(display_));
  // One round trip: the tree, the root's extent, the monitors, the window at
  // the point and the questions about every window the last read found, all
  // sent before the first answer is read. The extensions' presence is
  // normally known from the program's start (where not, learning it is a
  // round trip), and windows new since the last read are asked about once
  // the tree names them: a second round trip then, and only then.
  const MonitorQuestions monitor_questions = AskMonitors(connection, root);
  const xcb_query_tree_cookie_t tree_cookie = xcb_query_tree(connection, root);
  const xcb_get_geometry_cookie_t root_cookie = xcb_get_geometry(connection, root);
  std::optional<xcb_translate_coordinates_cookie_t> translate_cookie;
  if (point) {
    // 16-bit on the wire, as Xlib's own request would send it.
    translate_cookie = xcb_translate_coordinates(connection, root, root, static_cast<std::int16_t>(point->x),
                                                 static_cast<std::int16_t>(point->y));
  }
  std::unordered_map<xcb_window_t, WindowQuestions> asked;
  for (const xcb_window_t window : known_) asked.emplace(window, Ask(connection, window));
  xcb_flush(connection);

  const auto tree = Take(xcb_query_tree_reply(connection, tree_cookie, nullptr));
  const auto root_geometry = Take(xcb_get_geometry_reply(connection, root_cookie, nullptr));
  if (!tree || !root_geometry) {
    if (translate_cookie) xcb_discard_reply(connection, translate_cookie->sequence);
    for (const auto& [window, questions] : asked) Discard(connection, questions);
    Monitors(connection, monitor_questions);
    return std::nullopt;
  }
  std::optional<TopLevelAnswer> top_level;
  if (translate_cookie) {
    if (const auto reply = Take(xcb_translate_coordinates_reply(connection, *translate_cookie, nullptr))) {
      top_level = TopLevelAnswer{*point, reply->child};
    }
  }
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  bool new_windows = false;
  for (int i = 0; i < count; ++i) {
    if (asked.find(children[i]) == asked.end()) {
      asked.emplace(children[i], Ask(connection, children[i]));
      new_windows = true;
    }
  }
  if (new_windows) xcb_flush(connection);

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
  top_level_ = top_level;
  return facts;
}

std::optional<std::uint32_t> ScreenLockX11::TopLevelAt(ScreenPoint point) const {
  if (!top_level_ || !(top_level_->point == point)) return std::nullopt;
  return top_level_->window;
}

bool ScreenLockX11::Holds(std::optional<ScreenPoint> point) {
  const std::optional<X11DesktopFacts> facts = ReadFacts(point);
  if (!facts) return false;
  const LockerWindow window = FindLockerWindow(*facts, point);
  std::optional<bool> held;
  if (NeedsGrabTest(window)) {
    // The grab and its release are sent after the stack's answers.
    top_level_.reset();
    held = PointerHeldByAnother(display_);
  }
  return DecideX11ClickBarrier(window, held).has_value();
}

}  // namespace tunzo
