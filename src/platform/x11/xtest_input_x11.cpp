#include "platform/x11/xtest_input_x11.h"

#include <X11/Xlib-xcb.h>

#include <cstdint>

#include "platform/x11/extension_request_x11.h"

namespace tunzo {
namespace {

constexpr std::uint8_t kFakeInput = 2;
constexpr std::uint8_t kButtonPress = 4, kButtonRelease = 5, kMotionNotify = 6;

// FakeInput's 36 bytes, as the extension's protocol lays them out.
struct FakeInputRequest {
  std::uint8_t header[4] = {};
  std::uint8_t type = 0;
  std::uint8_t detail = 0;
  std::uint8_t unused1[2] = {};
  std::uint32_t time = 0;  // a delay in milliseconds; 0: at once
  std::uint32_t root = 0;
  std::uint8_t unused2[8] = {};
  std::int16_t root_x = 0;
  std::int16_t root_y = 0;
  std::uint8_t unused3[7] = {};
  std::uint8_t device_id = 0;  // 0: the core pointer
};
static_assert(sizeof(FakeInputRequest) == 36);

void SendFakeInput(Display* display, FakeInputRequest& request) {
  SendExtensionRequest(XGetXCBConnection(display), &kXTestExtension, kFakeInput, &request, sizeof request, false);
}

}  // namespace

void PrefetchXTest(Display* display) { xcb_prefetch_extension_data(XGetXCBConnection(display), &kXTestExtension); }

bool HasXTest(Display* display) { return ExtensionPresent(XGetXCBConnection(display), &kXTestExtension); }

void FakeMotion(Display* display, Window root, ScreenPoint point) {
  FakeInputRequest request;
  request.type = kMotionNotify;
  request.detail = 0;  // absolute, not relative to where the pointer is
  request.root = static_cast<std::uint32_t>(root);
  request.root_x = static_cast<std::int16_t>(point.x);
  request.root_y = static_cast<std::int16_t>(point.y);
  SendFakeInput(display, request);
}

void FakeButton(Display* display, unsigned int button, bool pressed) {
  FakeInputRequest request;
  request.type = pressed ? kButtonPress : kButtonRelease;
  request.detail = static_cast<std::uint8_t>(button);
  SendFakeInput(display, request);
}

}  // namespace tunzo
