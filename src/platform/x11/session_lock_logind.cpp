#include "platform/x11/session_lock_logind.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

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

struct BusCalls {
  int (*new_bus)(SdBus** bus) = nullptr;
  int (*set_address)(SdBus* bus, const char* address) = nullptr;
  int (*set_bus_client)(SdBus* bus, int client) = nullptr;
  int (*start)(SdBus* bus) = nullptr;
  int (*set_method_call_timeout)(SdBus* bus, std::uint64_t microseconds) = nullptr;
  int (*call_method)(SdBus* bus, const char* destination, const char* path, const char* interface,
                     const char* member, BusError* error, SdBusMessage** reply, const char* types, ...) = nullptr;
  int (*get_property)(SdBus* bus, const char* destination, const char* path, const char* interface,
                      const char* member, BusError* error, SdBusMessage** reply, const char* type) = nullptr;
  int (*get_property_trivial)(SdBus* bus, const char* destination, const char* path, const char* interface,
                              const char* member, BusError* error, char type, void* value) = nullptr;
  int (*message_read)(SdBusMessage* message, const char* types, ...) = nullptr;
  SdBusMessage* (*message_unref)(SdBusMessage* message) = nullptr;
  void (*error_free)(BusError* error) = nullptr;
  SdBus* (*flush_close_unref)(SdBus* bus) = nullptr;
};

template <typename Function>
bool Take(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

constexpr char kLogin[] = "org.freedesktop.login1";
constexpr std::uint64_t kAnswerTimeout = 1'000'000;  // microseconds: one second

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

struct LogindSessionLock::Bus {
  void* library = nullptr;
  BusCalls calls;
  SdBus* bus = nullptr;
  std::string session;  // the graphical session's object path

  ~Bus() {
    if (bus != nullptr) calls.flush_close_unref(bus);
    if (library != nullptr) dlclose(library);
  }

  bool Load() {
    library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    return Take(library, "sd_bus_new", calls.new_bus) && Take(library, "sd_bus_set_address", calls.set_address) &&
           Take(library, "sd_bus_set_bus_client", calls.set_bus_client) && Take(library, "sd_bus_start", calls.start) &&
           Take(library, "sd_bus_set_method_call_timeout", calls.set_method_call_timeout) &&
           Take(library, "sd_bus_call_method", calls.call_method) &&
           Take(library, "sd_bus_get_property", calls.get_property) &&
           Take(library, "sd_bus_get_property_trivial", calls.get_property_trivial) &&
           Take(library, "sd_bus_message_read", calls.message_read) &&
           Take(library, "sd_bus_message_unref", calls.message_unref) &&
           Take(library, "sd_bus_error_free", calls.error_free) &&
           Take(library, "sd_bus_flush_close_unref", calls.flush_close_unref);
  }

  // The user's graphical session: the login manager's user object names it
  // as its Display. A job started by a scheduler is in no session of its
  // own, so it is the user's, not the process's, session that counts.
  bool FindSession(const std::string& address) {
    // The time-out is set before the connection starts: the bus's greeting
    // waits no longer than any question.
    if (calls.new_bus(&bus) < 0) return false;
    if (calls.set_address(bus, address.c_str()) < 0 || calls.set_bus_client(bus, 1) < 0 ||
        calls.set_method_call_timeout(bus, kAnswerTimeout) < 0 || calls.start(bus) < 0) {
      return false;
    }
    BusError error;
    SdBusMessage* reply = nullptr;
    const char* user = nullptr;
    int result = calls.call_method(bus, kLogin, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "GetUser",
                                   &error, &reply, "u", static_cast<std::uint32_t>(getuid()));
    if (result >= 0) result = calls.message_read(reply, "o", &user);
    const std::string user_path = result >= 0 && user != nullptr ? user : "";
    if (reply != nullptr) calls.message_unref(reply);
    calls.error_free(&error);
    if (user_path.empty()) return false;

    BusError display_error;
    reply = nullptr;
    const char* id = nullptr;
    const char* path = nullptr;
    result = calls.get_property(bus, kLogin, user_path.c_str(), "org.freedesktop.login1.User", "Display",
                                &display_error, &reply, "(so)");
    if (result >= 0) result = calls.message_read(reply, "(so)", &id, &path);
    // "/" names no session: the user has no graphical one.
    session = result >= 0 && path != nullptr && std::string(path) != "/" ? path : "";
    if (reply != nullptr) calls.message_unref(reply);
    calls.error_free(&display_error);
    return !session.empty();
  }

  std::optional<bool> LockedHint() {
    BusError error;
    int locked = 0;
    const int result = calls.get_property_trivial(bus, kLogin, session.c_str(), "org.freedesktop.login1.Session",
                                                  "LockedHint", &error, 'b', &locked);
    calls.error_free(&error);
    if (result < 0) return std::nullopt;
    return locked != 0;
  }
};

LogindSessionLock::LogindSessionLock() = default;
LogindSessionLock::~LogindSessionLock() = default;

std::optional<bool> LogindSessionLock::Locked() {
  if (given_up_) return std::nullopt;
  if (!bus_) {
    given_up_ = true;
    const std::optional<std::string> address = SystemBusAddress();
    if (!address) return std::nullopt;
    auto bus = std::make_unique<Bus>();
    if (!bus->Load() || !bus->FindSession(*address)) return std::nullopt;
    bus_ = std::move(bus);
    given_up_ = false;
  }
  // A hint that could not be read once (the login manager gone, or slow
  // past the time-out) is not asked for again: no later click waits on it.
  const std::optional<bool> locked = bus_->LockedHint();
  if (!locked) given_up_ = true;
  return locked;
}

}  // namespace tunzo
