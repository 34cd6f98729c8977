#include "platform/x11/monitors_x11.h"

#include <cstdint>

#include "platform/x11/extension_request_x11.h"

namespace tunzo {
namespace {

constexpr std::uint8_t kRandrGetMonitors = 42;
constexpr std::uint8_t kXineramaQueryScreens = 5;

// GetMonitors: the window whose screen is meant, and whether only the
// monitors in use count.
struct GetMonitorsRequest {
  std::uint8_t header[4] = {};
  std::uint32_t window = 0;
  std::uint8_t get_active = 0;
  std::uint8_t unused[3] = {};
};
static_assert(sizeof(GetMonitorsRequest) == 12);

struct QueryScreensRequest {
  std::uint8_t header[4] = {};
};

// The reply to GetMonitors: the count at byte 12, the monitors from byte 32,
// each 24 bytes (its name, two flags, its outputs' count, x, y, width,
// height, its size in millimetres) and then 4 bytes per output.
std::vector<ScreenRect> RandrMonitors(const ReplyBytes& reply) {
  std::vector<ScreenRect> monitors;
  const auto count = ReadField<std::uint32_t>(reply, 12);
  std::size_t offset = 32;
  for (std::uint32_t i = 0; i < count && offset + 24 <= reply.size; ++i) {
    const auto outputs = ReadField<std::uint16_t>(reply, offset + 6);
    monitors.push_back({ReadField<std::int16_t>(reply, offset + 8), ReadField<std::int16_t>(reply, offset + 10),
                        ReadField<std::uint16_t>(reply, offset + 12), ReadField<std::uint16_t>(reply, offset + 14)});
    offset += 24 + std::size_t{outputs} * 4;
  }
  return monitors;
}

// The reply to QueryScreens: the count at byte 8, the screens from byte 32,
// each 8 bytes (x, y, width, height).
std::vector<ScreenRect> XineramaScreens(const ReplyBytes& reply) {
  std::vector<ScreenRect> screens;
  const auto count = ReadField<std::uint32_t>(reply, 8);
  for (std::uint32_t i = 0; i < count && 32 + (i + 1) * std::size_t{8} <= reply.size; ++i) {
    const std::size_t offset = 32 + std::size_t{i} * 8;
    screens.push_back({ReadField<std::int16_t>(reply, offset), ReadField<std::int16_t>(reply, offset + 2),
                       ReadField<std::uint16_t>(reply, offset + 4), ReadField<std::uint16_t>(reply, offset + 6)});
  }
  return screens;
}

}  // namespace

void PrefetchMonitorExtensions(xcb_connection_t* connection) {
  xcb_prefetch_extension_data(connection, &kRandrExtension);
  xcb_prefetch_extension_data(connection, &kXineramaExtension);
}

MonitorQuestions AskMonitors(xcb_connection_t* connection, xcb_window_t root) {
  PrefetchMonitorExtensions(connection);
  MonitorQuestions questions;
  if (ExtensionPresent(connection, &kRandrExtension)) {
    GetMonitorsRequest request;
    request.window = root;
    request.get_active = 1;
    questions.randr = SendExtensionRequest(connection, &kRandrExtension, kRandrGetMonitors, &request, sizeof request, true);
  }
  if (ExtensionPresent(connection, &kXineramaExtension)) {
    QueryScreensRequest request;
    questions.xinerama =
        SendExtensionRequest(connection, &kXineramaExtension, kXineramaQueryScreens, &request, sizeof request, true);
  }
  return questions;
}

std::vector<ScreenRect> Monitors(xcb_connection_t* connection, const MonitorQuestions& questions) {
  std::vector<ScreenRect> monitors;
  if (questions.randr && *questions.randr != 0) monitors = RandrMonitors(WaitForReply(connection, *questions.randr));
  if (questions.xinerama && *questions.xinerama != 0) {
    const ReplyBytes reply = WaitForReply(connection, *questions.xinerama);
    if (monitors.empty()) monitors = XineramaScreens(reply);
  }
  return monitors;
}

}  // namespace tunzo
