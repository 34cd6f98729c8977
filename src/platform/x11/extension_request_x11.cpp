#include "platform/x11/extension_request_x11.h"

#include <sys/uio.h>

#include <cstdlib>

namespace tunzo {

xcb_extension_t kXTestExtension = {"XTEST", 0};
xcb_extension_t kRandrExtension = {"RANDR", 0};
xcb_extension_t kXineramaExtension = {"XINERAMA", 0};

bool ExtensionPresent(xcb_connection_t* connection, xcb_extension_t* extension) {
  const xcb_query_extension_reply_t* reply = xcb_get_extension_data(connection, extension);
  return reply != nullptr && reply->present != 0;
}

unsigned int SendExtensionRequest(xcb_connection_t* connection, xcb_extension_t* extension,
                                  std::uint8_t minor_opcode, void* request, std::size_t size, bool has_reply) {
  // XCB uses the two entries before the request's own.
  iovec parts[3] = {};
  parts[2].iov_base = request;
  parts[2].iov_len = size;
  const xcb_protocol_request_t protocol = {1, extension, minor_opcode, static_cast<std::uint8_t>(has_reply ? 0 : 1)};
  return xcb_send_request(connection, has_reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

ReplyBytes WaitForReply(xcb_connection_t* connection, unsigned int sequence) {
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(connection, sequence, &error);
  std::free(error);
  ReplyBytes bytes;
  if (reply == nullptr) return bytes;
  bytes.bytes = Take(static_cast<std::uint8_t*>(reply));
  // Every reply is 32 bytes and then "length" 4-byte units.
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.bytes.get() + 4, sizeof length);
  bytes.size = 32 + std::size_t{length} * 4;
  return bytes;
}

}  // namespace tunzo
