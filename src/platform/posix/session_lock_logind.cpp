#include "platform/posix/session_lock_logind.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/x11_desktop_state.h"

namespace tunzo {
namespace {

// The few calls of the system's D-Bus library (libsystemd's sd-bus) that the
// lookup makes, taken from it at run time: a program whose unattended run
// finds no system bus never maps the library, nor its dependencies.
struct BusError {  // laid out as the library's error record
  const char* name = nullptr;
  const char* message = nullptr;
  int need_free = 0;
};
struct SdBus;
struct SdBusMessage;
struct SdBusSlot;
using ReplyHandler = int (*)(SdBusMessage* message, void* userdata, BusError* error);

struct BusCalls {
  int (*new_bus)(SdBus** bus) = nullptr;
  int (*set_address)(SdBus* bus, const char* address) = nullptr;
  int (*set_bus_client)(SdBus* bus, int client) = nullptr;
  int (*start)(SdBus* bus) = nullptr;
  int (*set_method_call_timeout)(SdBus* bus, std::uint64_t microseconds) = nullptr;
  int (*call_method_async)(SdBus* bus, SdBusSlot** slot, const char* destination, const char* path,
                           const char* interface, const char* member, ReplyHandler handler, void* userdata,
                           const char* types, ...) = nullptr;
  int (*process)(SdBus* bus, SdBusMessage** message) = nullptr;
  int (*wait)(SdBus* bus, std::uint64_t microseconds) = nullptr;
  int (*is_method_error)(SdBusMessage* message, const char* name) = nullptr;
  int (*message_read)(SdBusMessage* message, const char* types, ...) = nullptr;
  SdBusMessage* (*message_ref)(SdBusMessage* message) = nullptr;
  SdBusMessage* (*message_unref)(SdBusMessage* message) = nullptr;
  SdBusSlot* (*slot_unref)(SdBusSlot* slot) = nullptr;
  SdBus* (*close_unref)(SdBus* bus) = nullptr;
};

template <typename Function>
bool Take(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

constexpr char kLogin[] = "org.freedesktop.login1";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
// Every step (the connection, its authentication, each question) is given
// up on after a second: a bus that accepts and never answers keeps no run
// waiting longer.
constexpr auto kStepTimeout = std::chrono::seconds(1);

constexpr char kSystemBusSocket[] = "/run/dbus/system_bus_socket";

// The system bus's address: $DBUS_SYSTEM_BUS_ADDRESS, or the bus's socket
// where it exists; nothing without a system bus.
std::optional<std::string> SystemBusAddress() {
  if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    return address;
  }
  struct stat socket_file {};
  if (stat(kSystemBusSocket, &socket_file) != 0 || !S_ISSOCK(socket_file.st_mode)) return std::nullopt;
  return std::string("unix:path=") + kSystemBusSocket;
}

}  // namespace

// How a step of the lookup ended.
enum class Answer { kReply, kError, kSilent };

struct LogindSessionLock::Bus {
  void* library = nullptr;
  BusCalls calls;
  SdBus* bus = nullptr;
  std::string session;  // the graphical session's object path
  bool silent = false;  // a step went unanswered

  ~Bus() {
    // Closed without flushing: a bus that reads nothing must not hold the
    // program at its end.
    if (bus != nullptr) calls.close_unref(bus);
    if (library != nullptr) dlclose(library);
  }

  bool Load() {
    library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    return Take(library, "sd_bus_new", calls.new_bus) && Take(library, "sd_bus_set_address", calls.set_address) &&
           Take(library, "sd_bus_set_bus_client", calls.set_bus_client) && Take(library, "sd_bus_start", calls.start) &&
           Take(library, "sd_bus_set_method_call_timeout", calls.set_method_call_timeout) &&
           Take(library, "sd_bus_call_method_async", calls.call_method_async) &&
           Take(library, "sd_bus_process", calls.process) && Take(library, "sd_bus_wait", calls.wait) &&
           Take(library, "sd_bus_message_is_method_error", calls.is_method_error) &&
           Take(library, "sd_bus_message_read", calls.message_read) &&
           Take(library, "sd_bus_message_ref", calls.message_ref) &&
           Take(library, "sd_bus_message_unref", calls.message_unref) &&
           Take(library, "sd_bus_slot_unref", calls.slot_unref) && Take(library, "sd_bus_close_unref", calls.close_unref);
  }

  struct Pending {
    BusCalls* calls;
    SdBusMessage* reply = nullptr;
  };

  static int Keep(SdBusMessage* message, void* userdata, BusError*) {
    auto* pending = static_cast<Pending*>(userdata);
    pending->reply = pending->calls->message_ref(message);
    return 1;
  }

  // Sends a question and drives the connection (its authentication too, the
  // first time) until the answer comes or a second has passed. The reply,
  // when there is one, is the caller's to read and unref.
  template <typename... Arguments>
  Answer Ask(SdBusMessage** reply, const char* path, const char* interface, const char* member, const char* types,
             Arguments... arguments) {
    *reply = nullptr;
    Pending pending{&calls};
    SdBusSlot* slot = nullptr;
    if (calls.call_method_async(bus, &slot, kLogin, path, interface, member, &Bus::Keep, &pending, types,
                                arguments...) < 0) {
      return Answer::kError;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
    Answer answer = Answer::kSilent;
    while (true) {
      const int processed = calls.process(bus, nullptr);
      if (pending.reply != nullptr) {
        answer = calls.is_method_error(pending.reply, nullptr) > 0 ? Answer::kError : Answer::kReply;
        break;
      }
      if (processed < 0) {
        answer = Answer::kError;  // the connection failed or closed
        break;
      }
      if (processed > 0) continue;
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) break;
      if (calls.wait(bus, static_cast<std::uint64_t>(
                              std::chrono::duration_cast<std::chrono::microseconds>(left).count()) + 1) < 0) {
        answer = Answer::kError;
        break;
      }
    }
    // The slot goes before the pending record: no late answer reaches it.
    calls.slot_unref(slot);
    if (answer == Answer::kSilent) silent = true;
    if (answer == Answer::kReply) {
      *reply = pending.reply;
    } else if (pending.reply != nullptr) {
      calls.message_unref(pending.reply);
    }
    return answer;
  }

  // A property of a login manager's object, read through read_value.
  template <typename Read>
  bool Property(const char* path, const char* interface, const char* name, Read read_value) {
    SdBusMessage* reply = nullptr;
    if (Ask(&reply, path, kProperties, "Get", "ss", interface, name) != Answer::kReply) return false;
    const bool read = read_value(reply) >= 0;
    calls.message_unref(reply);
    return read;
  }

  bool Connect(const std::string& address) {
    if (calls.new_bus(&bus) < 0) return false;
    return calls.set_address(bus, address.c_str()) >= 0 && calls.set_bus_client(bus, 1) >= 0 &&
           calls.set_method_call_timeout(bus, std::chrono::microseconds(kStepTimeout).count()) >= 0 &&
           calls.start(bus) >= 0;
  }

  // The user's graphical session, when its lock concerns the run (see
  // SessionLockConcernsRun): the login manager's user object names it as
  // its Display, and the session names its X display. A job started by a
  // scheduler is in no session of its own, so it is the user's, not the
  // process's, session that counts.
  bool FindSession(const std::string& run_display) {
    SdBusMessage* reply = nullptr;
    if (Ask(&reply, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "GetUser", "u",
            static_cast<std::uint32_t>(getuid())) != Answer::kReply) {
      return false;
    }
    const char* user = nullptr;
    const std::string user_path = calls.message_read(reply, "o", &user) >= 0 && user != nullptr ? user : "";
    calls.message_unref(reply);
    if (user_path.empty()) return false;

    std::string path;
    if (!Property(user_path.c_str(), "org.freedesktop.login1.User", "Display", [&](SdBusMessage* message) {
          const char* id = nullptr;
          const char* object = nullptr;
          const int result = calls.message_read(message, "v", "(so)", &id, &object);
          if (result >= 0 && object != nullptr) path = object;
          return result;
        })) {
      return false;
    }
    if (path.empty() || path == "/") return false;  // "/" names no session: the user has no graphical one

    std::string display;
    if (!Property(path.c_str(), "org.freedesktop.login1.Session", "Display", [&](SdBusMessage* message) {
          const char* text = nullptr;
          const int result = calls.message_read(message, "v", "s", &text);
          if (result >= 0 && text != nullptr) display = text;
          return result;
        })) {
      return false;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool ours = SessionLockConcernsRun(display, run_display, wayland != nullptr && *wayland != '\0');
    if (ours) session = path;
    return ours;
  }

  std::optional<bool> LockedHint() {
    int locked = 0;
    if (!Property(session.c_str(), "org.freedesktop.login1.Session", "LockedHint",
                  [&](SdBusMessage* message) { return calls.message_read(message, "v", "b", &locked); })) {
      return std::nullopt;
    }
    return locked != 0;
  }
};

LogindSessionLock::LogindSessionLock(std::string run_display) : run_display_(std::move(run_display)) {}
LogindSessionLock::~LogindSessionLock() = default;

std::optional<bool> LogindSessionLock::Locked() {
  if (given_up_) return std::nullopt;
  if (!bus_) {
    given_up_ = true;
    const std::optional<std::string> address = SystemBusAddress();
    if (!address) return std::nullopt;
    auto bus = std::make_unique<Bus>();
    const bool found = bus->Load() && bus->Connect(*address) && bus->FindSession(run_display_);
    silent_ = bus->silent;
    if (!found) return std::nullopt;
    bus_ = std::move(bus);
    given_up_ = false;
  }
  // A hint that could not be read once (the login manager gone, or slow
  // past the time-out) is not asked for again: no later click waits on it.
  const std::optional<bool> locked = bus_->LockedHint();
  if (!locked) {
    given_up_ = true;
    silent_ = bus_->silent;
    bus_.reset();
  }
  return locked;
}

}  // namespace tunzo
