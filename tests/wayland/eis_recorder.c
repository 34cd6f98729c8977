/* The tests' emulated-input server: it stands where a compositor's EIS
 * endpoint would and writes down what XWayland hands it, one line per event
 * with a monotonic time stamp in milliseconds:
 *   <ms> connect <client name>      <ms> motion abs <x> <y>
 *   <ms> button 0x<code> press      <ms> button 0x<code> release
 *   <ms> motion rel <dx> <dy>       <ms> frame
 *
 * Usage: eis_recorder SOCKET LOG WIDTH HEIGHT
 *
 * Each client gets a seat with pointer, absolute pointer, button and scroll;
 * when the client binds it, one device with all four, covering the screen
 * WIDTH x HEIGHT with one region, is added and resumed at once. XWayland sends
 * buttons only to a device with relative pointer, button and scroll, absolute
 * motion only to one with absolute pointer, button and scroll and inside one
 * of its regions, and nothing before the device is resumed. */
#include <libeis.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE *log_file;

static void note(const char *format, ...) __attribute__((format(printf, 1, 2)));

#include <stdarg.h>
static void note(const char *format, ...) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(log_file, "%.3f ", now.tv_sec * 1e3 + now.tv_nsec / 1e6);
  va_list arguments;
  va_start(arguments, format);
  vfprintf(log_file, format, arguments);
  va_end(arguments);
  fputc('\n', log_file);
  fflush(log_file);
}

static const enum eis_device_capability kCapabilities[] = {
    EIS_DEVICE_CAP_POINTER, EIS_DEVICE_CAP_POINTER_ABSOLUTE, EIS_DEVICE_CAP_BUTTON, EIS_DEVICE_CAP_SCROLL};
enum { kCapabilityCount = sizeof kCapabilities / sizeof kCapabilities[0] };

static void add_seat(struct eis_client *client) {
  struct eis_seat *seat = eis_client_new_seat(client, "tests");
  for (int i = 0; i < kCapabilityCount; i++) eis_seat_configure_capability(seat, kCapabilities[i]);
  eis_seat_add(seat);
  eis_seat_unref(seat);
}

static void add_device(struct eis_seat *seat, uint32_t width, uint32_t height) {
  if (eis_seat_get_user_data(seat) != NULL) return; /* one device per seat */
  struct eis_device *device = eis_seat_new_device(seat);
  eis_device_configure_name(device, "tests pointer");
  eis_device_configure_type(device, EIS_DEVICE_TYPE_VIRTUAL);
  for (int i = 0; i < kCapabilityCount; i++) eis_device_configure_capability(device, kCapabilities[i]);
  struct eis_region *region = eis_device_new_region(device);
  eis_region_set_offset(region, 0, 0);
  eis_region_set_size(region, width, height);
  eis_region_add(region);
  eis_region_unref(region);
  eis_device_add(device);
  eis_device_resume(device);
  eis_seat_set_user_data(seat, device);
}

static void handle(struct eis_event *event, uint32_t width, uint32_t height) {
  switch (eis_event_get_type(event)) {
    case EIS_EVENT_CLIENT_CONNECT: {
      struct eis_client *client = eis_event_get_client(event);
      note("connect %s", eis_client_get_name(client));
      eis_client_connect(client);
      add_seat(client);
      break;
    }
    case EIS_EVENT_CLIENT_DISCONNECT:
      note("disconnect");
      eis_client_disconnect(eis_event_get_client(event));
      break;
    case EIS_EVENT_SEAT_BIND:
      if (eis_event_seat_has_capability(event, EIS_DEVICE_CAP_POINTER) ||
          eis_event_seat_has_capability(event, EIS_DEVICE_CAP_POINTER_ABSOLUTE))
        add_device(eis_event_get_seat(event), width, height);
      break;
    case EIS_EVENT_POINTER_MOTION_ABSOLUTE:
      note("motion abs %.1f %.1f", eis_event_pointer_get_absolute_x(event), eis_event_pointer_get_absolute_y(event));
      break;
    case EIS_EVENT_POINTER_MOTION:
      note("motion rel %.1f %.1f", eis_event_pointer_get_dx(event), eis_event_pointer_get_dy(event));
      break;
    case EIS_EVENT_BUTTON_BUTTON:
      note("button 0x%x %s", eis_event_button_get_button(event),
           eis_event_button_get_is_press(event) ? "press" : "release");
      break;
    case EIS_EVENT_FRAME:
      note("frame");
      break;
    default:
      break;
  }
}

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s SOCKET LOG WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  log_file = fopen(argv[2], "w");
  if (log_file == NULL) {
    perror(argv[2]);
    return 1;
  }
  const uint32_t width = (uint32_t)strtoul(argv[3], NULL, 10);
  const uint32_t height = (uint32_t)strtoul(argv[4], NULL, 10);
  signal(SIGPIPE, SIG_IGN);

  struct eis *eis = eis_new(NULL);
  if (eis == NULL || eis_setup_backend_socket(eis, argv[1]) != 0) {
    fprintf(stderr, "eis_recorder: cannot listen on %s\n", argv[1]);
    return 1;
  }
  struct pollfd ready = {.fd = eis_get_fd(eis), .events = POLLIN};
  for (;;) {
    if (poll(&ready, 1, -1) < 0) continue;
    eis_dispatch(eis);
    struct eis_event *event;
    while ((event = eis_get_event(eis)) != NULL) {
      handle(event, width, height);
      eis_event_unref(event);
    }
  }
}
