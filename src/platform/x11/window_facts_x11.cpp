#include "platform/x11/window_facts_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "platform/x11/xcb_reply_x11.h"

namespace tunzo {
namespace {

// A property's bytes (format 8) or first value (format 32), owned; nothing
// where the window has no such property.
struct Property {
  xcb_atom_t type = XCB_NONE;
  int format = 0;
  std::string bytes;
  std::uint32_t count = 0;
  std::uint32_t first_value = 0;
};

std::optional<Property> PropertyOf(xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->type == XCB_NONE) return std::nullopt;
  Property property{reply->type, reply->format, {}, reply->value_len, 0};
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
  const int length = xcb_get_property_value_length(reply);
  if (reply->format == 8) property.bytes.assign(data, static_cast<std::size_t>(length));
  if (reply->format == 32 && reply->value_len > 0) property.first_value = *reinterpret_cast<const std::uint32_t*>(data);
  return property;
}

// ISO 8859-1 (the STRING type of WM_NAME) as UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
  std::string utf8;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// The atoms a look reads.
struct LookAtoms {
  xcb_atom_t wm_state = XCB_NONE, utf8_string = XCB_NONE, net_wm_name = XCB_NONE, net_wm_pid = XCB_NONE;
};

// Xlib keeps the names once asked (the program's start asks them with its
// other first questions): a round trip only the first time.
LookAtoms InternLookAtoms(Display* display) {
  const std::vector<Atom> atoms = InternAtomNames(display, kLookAtomNames);
  return {static_cast<xcb_atom_t>(atoms[0]), static_cast<xcb_atom_t>(atoms[1]), static_cast<xcb_atom_t>(atoms[2]),
          static_cast<xcb_atom_t>(atoms[3])};
}

// Everything a look may want of one window, asked at once: whether it is
// the client (WM_STATE), its children where it is not, and the client's
// facts. Errors (a window gone meanwhile) come back with the replies, so
// no error handler is involved.
struct WindowQuestions {
  xcb_window_t window = XCB_NONE;
  xcb_get_property_cookie_t wm_state, wm_class, net_wm_name, wm_name, net_wm_pid, wm_client_machine;
  xcb_query_tree_cookie_t tree;
};

struct WindowAnswers {
  bool is_client = false;
  std::vector<xcb_window_t> children;
  std::optional<Property> wm_class, net_wm_name, wm_name, net_wm_pid, wm_client_machine;
};

xcb_get_property_cookie_t AskProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
  // 64 KiB of a title is more than any window shows.
  return xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 16384);
}

WindowQuestions Ask(xcb_connection_t* connection, xcb_window_t window, const LookAtoms& atoms) {
  WindowQuestions questions;
  questions.window = window;
  questions.wm_state = AskProperty(connection, window, atoms.wm_state);
  questions.wm_class = AskProperty(connection, window, XCB_ATOM_WM_CLASS);
  questions.net_wm_name = AskProperty(connection, window, atoms.net_wm_name);
  questions.wm_name = AskProperty(connection, window, XCB_ATOM_WM_NAME);
  questions.net_wm_pid = AskProperty(connection, window, atoms.net_wm_pid);
  questions.wm_client_machine = AskProperty(connection, window, XCB_ATOM_WM_CLIENT_MACHINE);
  questions.tree = xcb_query_tree(connection, window);
  return questions;
}

std::optional<Property> Answer(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
  return PropertyOf(Take(xcb_get_property_reply(connection, cookie, nullptr)).get());
}

WindowAnswers Answers(xcb_connection_t* connection, const WindowQuestions& questions) {
  WindowAnswers answers;
  answers.is_client = Answer(connection, questions.wm_state).has_value();
  answers.wm_class = Answer(connection, questions.wm_class);
  answers.net_wm_name = Answer(connection, questions.net_wm_name);
  answers.wm_name = Answer(connection, questions.wm_name);
  answers.net_wm_pid = Answer(connection, questions.net_wm_pid);
  answers.wm_client_machine = Answer(connection, questions.wm_client_machine);
  if (const auto tree = Take(xcb_query_tree_reply(connection, questions.tree, nullptr))) {
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    answers.children.assign(children, children + xcb_query_tree_children_length(tree.get()));
  }
  return answers;
}

// The answers about the window that holds WM_STATE at or below frame,
// breadth first (the client is usually the frame's child); frame's own
// where none does. One round trip per level of the tree.
WindowAnswers ClientAnswers(xcb_connection_t* connection, xcb_window_t frame, const LookAtoms& atoms) {
  std::optional<WindowAnswers> frame_answers;
  std::vector<xcb_window_t> level{frame};
  while (!level.empty()) {
    std::vector<WindowQuestions> asked;
    asked.reserve(level.size());
    for (const xcb_window_t window : level) asked.push_back(Ask(connection, window, atoms));
    xcb_flush(connection);
    std::vector<xcb_window_t> next;
    std::optional<WindowAnswers> client;
    for (const WindowQuestions& questions : asked) {
      WindowAnswers answers = Answers(connection, questions);  // every reply is read, also after the client
      if (client) continue;
      next.insert(next.end(), answers.children.begin(), answers.children.end());
      if (answers.is_client) {
        client = std::move(answers);
      } else if (questions.window == frame) {
        frame_answers = std::move(answers);
      }
    }
    if (client) return std::move(*client);
    level = std::move(next);
  }
  return frame_answers.value_or(WindowAnswers{});
}

// WM_CLASS: the instance name, a zero byte, then the class name; the class
// is empty where the property holds one name only.
std::string ClassOf(const std::optional<Property>& wm_class) {
  if (!wm_class || wm_class->type != XCB_ATOM_STRING || wm_class->format != 8) return {};
  const std::string& both = wm_class->bytes;
  const std::size_t zero = both.find('\0');
  if (zero == std::string::npos) return {};
  const std::string rest = both.substr(zero + 1);
  return rest.substr(0, rest.find('\0'));
}

std::string TitleOf(const WindowAnswers& answers, const LookAtoms& atoms) {
  if (answers.net_wm_name && answers.net_wm_name->format == 8 && answers.net_wm_name->type == atoms.utf8_string) {
    return answers.net_wm_name->bytes;
  }
  const auto& name = answers.wm_name;
  if (!name || name->format != 8) return {};
  // STRING is Latin-1; UTF8_STRING is kept; other encodings are passed on
  // as their bytes, which printing escapes.
  return name->type == XCB_ATOM_STRING ? Latin1ToUtf8(name->bytes) : name->bytes;
}

bool RunsOnThisMachine(const WindowAnswers& answers) {
  const auto& machine = answers.wm_client_machine;
  if (!machine || machine->format != 8) return false;
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) return false;
  return machine->bytes == host;
}

std::string ProgramOfProcess(long process_id) {
  std::string link = "/proc/";
  link += std::to_string(process_id);
  link += "/exe";
  std::string path(PATH_MAX, '\0');
  const ssize_t length = readlink(link.c_str(), path.data(), path.size());
  if (length <= 0) return {};
  path.resize(static_cast<std::size_t>(length));
  return path;
}

}  // namespace

std::optional<WindowFacts> ReadTopLevelWindowAt(Display* display, ScreenPoint point,
                                                 std::optional<Window> known_top_level) {
  // Through XCB, on the connection Xlib shares: what Xlib still holds (a
  // warp) is sent before the look's first question, and the server answers
  // in order.
  xcb_connection_t* connection = XGetXCBConnection(display);
  const LookAtoms atoms = InternLookAtoms(display);
  xcb_window_t top_level = static_cast<xcb_window_t>(known_top_level.value_or(None));
  if (!known_top_level) {
    const xcb_window_t root = static_cast<xcb_window_t>(DefaultRootWindow(display));
    // 16-bit on the wire, as Xlib's own request would send it.
    const auto reply = Take(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, root, root, static_cast<std::int16_t>(point.x),
                                  static_cast<std::int16_t>(point.y)),
        nullptr));
    if (!reply) return std::nullopt;
    top_level = reply->child;
  }
  if (top_level == XCB_NONE) return std::nullopt;
  const WindowAnswers client = ClientAnswers(connection, top_level, atoms);
  WindowFacts facts;
  facts.class_name = ClassOf(client.wm_class);
  facts.title = TitleOf(client, atoms);
  if (const auto& pid = client.net_wm_pid; pid && pid->format == 32 && pid->count == 1 && pid->first_value > 0) {
    facts.process_id = pid->first_value;
    facts.process_claimed_by_window = true;
    if (RunsOnThisMachine(client)) facts.program = ProgramOfProcess(static_cast<long>(pid->first_value));
  }
  return facts;
}

}  // namespace tunzo
