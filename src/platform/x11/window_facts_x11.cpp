#include "platform/x11/window_facts_x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <string>

namespace tunzo {
namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// While it lives, errors of this connection are ignored: another client's
// window may be destroyed between any two requests, and the default handler
// would end the program for it. Every request made meanwhile waits for its
// reply, and Xlib hands an error to the handler before it returns from the
// wait, so by the end all their errors have met this handler: no second
// round trip is needed to collect them (a traced click makes several).
// Errors of earlier requests go to the handler before it: through a round
// trip, or, where the server has just answered a later request, by handing
// on what has already arrived.
class IgnoredErrors {
 public:
  IgnoredErrors(Display* display, bool server_just_answered) : display_(display) {
    if (server_just_answered) {
      XEventsQueued(display_, QueuedAfterReading);
    } else {
      XSync(display_, False);
    }
    previous_ = XSetErrorHandler(IgnoreError);
  }
  ~IgnoredErrors() { XSetErrorHandler(previous_); }
  IgnoredErrors(const IgnoredErrors&) = delete;
  IgnoredErrors& operator=(const IgnoredErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// A property's bytes (format 8) or first value (format 32), owned.
struct Property {
  Atom type = None;
  int format = 0;
  std::string bytes;
  unsigned long count = 0;
  long first_value = 0;
};

std::optional<Property> ReadProperty(Display* display, Window window, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // 64 KiB of a title is more than any window shows.
  if (XGetWindowProperty(display, window, name, 0, 16384, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) != Success) {
    return std::nullopt;
  }
  std::optional<Property> property;
  if (data != nullptr && type != None) {
    property = Property{type, format, {}, count, 0};
    if (format == 8) property->bytes.assign(reinterpret_cast<const char*>(data), count);
    if (format == 32 && count > 0) property->first_value = reinterpret_cast<const long*>(data)[0];
  }
  if (data != nullptr) XFree(data);
  return property;
}

bool HasProperty(Display* display, Window window, Atom name) {
  return ReadProperty(display, window, name).has_value();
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

// The window that holds WM_STATE at or below frame, breadth first (the
// client is usually the frame's child); frame itself where none does.
Window ClientWindow(Display* display, Window frame, Atom wm_state) {
  std::deque<Window> pending{frame};
  while (!pending.empty()) {
    const Window window = pending.front();
    pending.pop_front();
    if (HasProperty(display, window, wm_state)) return window;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) continue;
    for (unsigned int i = 0; i < count; ++i) pending.push_back(children[i]);
    if (children != nullptr) XFree(children);
  }
  return frame;
}

std::string ClassOf(Display* display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return {};
  std::string name = hint.res_class != nullptr ? hint.res_class : (hint.res_name != nullptr ? hint.res_name : "");
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return name;
}

// The atoms a look reads, asked of the server in one round trip.
struct LookAtoms {
  Atom wm_state = None, utf8_string = None, net_wm_name = None, net_wm_pid = None;
};

// Xlib keeps the names once asked (the program's start asks them with its
// other first questions): a round trip only the first time.
LookAtoms InternLookAtoms(Display* display) {
  char* names[] = {const_cast<char*>(kLookAtomNames[0]), const_cast<char*>(kLookAtomNames[1]),
                   const_cast<char*>(kLookAtomNames[2]), const_cast<char*>(kLookAtomNames[3])};
  Atom atoms[4] = {None, None, None, None};
  if (XInternAtoms(display, names, 4, False, atoms) == 0) return {};
  return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

std::string TitleOf(Display* display, Window window, const LookAtoms& atoms) {
  const Atom utf8_string = atoms.utf8_string;
  if (const auto name = ReadProperty(display, window, atoms.net_wm_name);
      name && name->format == 8 && name->type == utf8_string) {
    return name->bytes;
  }
  const auto name = ReadProperty(display, window, XA_WM_NAME);
  if (!name || name->format != 8) return {};
  // STRING is Latin-1; UTF8_STRING is kept; other encodings are passed on
  // as their bytes, which printing escapes.
  return name->type == XA_STRING ? Latin1ToUtf8(name->bytes) : name->bytes;
}

bool RunsOnThisMachine(Display* display, Window window) {
  const auto machine = ReadProperty(display, window, XA_WM_CLIENT_MACHINE);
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
  const IgnoredErrors ignored(display, known_top_level.has_value());
  Window top_level = known_top_level.value_or(None);
  if (!known_top_level) {
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    if (XTranslateCoordinates(display, root, root, point.x, point.y, &x, &y, &top_level) == 0) return std::nullopt;
  }
  if (top_level == None) return std::nullopt;
  const LookAtoms atoms = InternLookAtoms(display);
  const Window client = ClientWindow(display, top_level, atoms.wm_state);
  WindowFacts facts;
  facts.class_name = ClassOf(display, client);
  facts.title = TitleOf(display, client, atoms);
  if (const auto pid = ReadProperty(display, client, atoms.net_wm_pid);
      pid && pid->format == 32 && pid->count == 1 && pid->first_value > 0) {
    facts.process_id = pid->first_value;
    facts.process_claimed_by_window = true;
    if (RunsOnThisMachine(display, client)) facts.program = ProgramOfProcess(pid->first_value);
  }
  return facts;
}

}  // namespace tunzo
