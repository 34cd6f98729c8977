#include "platform/x11/pointer_watch_x11.h"

#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <poll.h>

namespace tunzo {
namespace {

constexpr int kLeftButton = 1;
constexpr int kPollMs = 50;

class PointerWatchX11 : public PointerWatch {
 public:
  PointerWatchX11(Display* display, int opcode, const volatile int& stop, bool keys)
      : display_(display), opcode_(opcode), stop_(stop), escape_(keys ? XKeysymToKeycode(display, XK_Escape) : 0),
        enter_{keys ? XKeysymToKeycode(display, XK_Return) : 0, keys ? XKeysymToKeycode(display, XK_KP_Enter) : 0} {
    GrabEnter();
  }
  ~PointerWatchX11() override {
    if (broken_) return;
    for (const int key : enter_) {
      if (key != 0) XUngrabKey(display_, key, AnyModifier, DefaultRootWindow(display_));
    }
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof none, none};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, True);
  }

  std::optional<PointerEvent> Next() override {
    if (first_) {
      first_ = false;
      return Moved(Where());
    }
    while (stop_ == 0) {
      if (XPending(display_) == 0) {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, kPollMs);
        // A connection that broke ends the watch rather than spinning.
        if ((connection.revents & (POLLHUP | POLLERR)) != 0) {
          broken_ = true;
          return std::nullopt;
        }
        // A warped pointer (a program placing it) makes no raw event: look.
        if (const ScreenPoint now = Where(); !(now == last_)) return Moved(now);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      XGenericEventCookie* cookie = &event.xcookie;
      if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(display_, cookie)) continue;
      const int type = cookie->evtype;
      const int detail = static_cast<const XIRawEvent*>(cookie->data)->detail;
      XFreeEventData(display_, cookie);
      if (type == XI_RawMotion) return Moved(Where());
      if (type == XI_RawKeyPress && escape_ != 0 && detail == escape_) return PointerEvent{PointerEvent::Kind::kEscape, Where()};
      if (type == XI_RawKeyPress && detail != 0 && (detail == enter_[0] || detail == enter_[1])) {
        return PointerEvent{PointerEvent::Kind::kEnter, Where()};
      }
      const int button = type == XI_RawButtonPress ? detail : 0;
      if (type == XI_RawButtonPress && button == kLeftButton) return PointerEvent{PointerEvent::Kind::kLeftPress, Where()};
    }
    return std::nullopt;
  }

 private:
  static int RefusedGrab(Display*, XErrorEvent*) {
    grab_refused_ = true;
    return 0;
  }

  // Enter is grabbed on the root, so that the window with the keyboard
  // focus never gets it (a dialog's default button). A key another client
  // has grabbed already is not watched: the person's Enter would reach both.
  void GrabEnter() {
    XSync(display_, False);
    const XErrorHandler previous = XSetErrorHandler(RefusedGrab);
    for (int& key : enter_) {
      if (key == 0) continue;
      grab_refused_ = false;
      XGrabKey(display_, key, AnyModifier, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
      XSync(display_, False);
      if (grab_refused_) key = 0;
    }
    XSetErrorHandler(previous);
  }

  PointerEvent Moved(ScreenPoint where) {
    last_ = where;
    return {PointerEvent::Kind::kMoved, where};
  }

  // Raw events carry no position: the pointer is asked where it is.
  ScreenPoint Where() const {
    Window root, child;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return {root_x, root_y};
  }

  Display* display_;
  int opcode_;
  const volatile int& stop_;
  int escape_;  // the Escape key's code; 0 when the keyboard has none or it is not watched
  int enter_[2];  // Return and the keypad's Enter, grabbed; 0 when not watched
  static inline bool grab_refused_ = false;
  bool first_ = true;
  bool broken_ = false;  // the connection is gone: nothing more is sent on it
  ScreenPoint last_;
};

}  // namespace

std::unique_ptr<PointerWatch> WatchPointerX11(Display* display, bool clicks, const volatile int& stop_requested,
                                              std::string& why_not, bool escape) {
  int opcode = 0, first_event = 0, first_error = 0;
  int major = 2, minor = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    why_not = "the X server has no XInput2, which the point finder needs";
    return nullptr;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawMotion);
  if (clicks) XISetMask(bits, XI_RawButtonPress);
  if (escape) XISetMask(bits, XI_RawKeyPress);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  // Once the server has answered, it watches; what it sent before is of an
  // earlier moment and goes.
  XSync(display, True);
  return std::make_unique<PointerWatchX11>(display, opcode, stop_requested, escape);
}

}  // namespace tunzo
