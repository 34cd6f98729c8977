// Requests of X extensions written straight onto the display's XCB
// connection from their protocol's byte layout. The few requests the
// program makes of XTest, RandR and Xinerama do not justify loading a
// shared library for each at every start.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/x11/xcb_reply_x11.h"

namespace tunzo {

// The extensions, as keys of XCB's table of what the server said about
// them; XCB learns each one's major opcode at its first use.
extern xcb_extension_t kXTestExtension;
extern xcb_extension_t kRandrExtension;
extern xcb_extension_t kXineramaExtension;

// Whether the server has the extension: waits for the answer when it has
// not come yet (xcb_prefetch_extension_data asks without waiting).
bool ExtensionPresent(xcb_connection_t* connection, xcb_extension_t* extension);

// Sends one request whose first four bytes (major and minor opcode, length
// in 4-byte units) XCB fills in. size: a multiple of 4. The request's
// sequence number, for WaitForReply; 0 when the connection has broken.
unsigned int SendExtensionRequest(xcb_connection_t* connection, xcb_extension_t* extension,
                                  std::uint8_t minor_opcode, void* request, std::size_t size, bool has_reply);

// A reply's bytes.
struct ReplyBytes {
  OwnedReply<std::uint8_t> bytes{nullptr, &std::free};
  std::size_t size = 0;  // 32 bytes and the reply's own length
};

// The reply to the request with that sequence number; nothing for an error
// (a request the server refused) or a broken connection.
ReplyBytes WaitForReply(xcb_connection_t* connection, unsigned int sequence);

// A field of a reply at its byte offset; 0 past the reply's end. The
// server answers in the byte order the client announced, which XCB makes
// the machine's own.
template <typename Field>
Field ReadField(const ReplyBytes& reply, std::size_t offset) {
  Field field{};
  if (reply.bytes && offset + sizeof field <= reply.size) std::memcpy(&field, reply.bytes.get() + offset, sizeof field);
  return field;
}

}  // namespace tunzo
