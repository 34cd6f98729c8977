// The folder a launched program is started in: the beginning of its command
// line up to and including the last folder separator found anywhere in it,
// arguments included. Empty when the line holds no separator.
#pragma once

#include <string_view>

namespace tunzo {

// Tells whether a byte is the first byte of a double-byte character in the
// system's code page; its second byte is then never taken for a separator.
using LeadBytePredicate = bool (*)(unsigned char byte);

// separators: the bytes that end a folder ("\\:" on Windows, "/" on POSIX).
// is_lead_byte may be null for single-byte code pages.
std::string_view LaunchFolder(std::string_view command_line, std::string_view separators,
                              LeadBytePredicate is_lead_byte = nullptr);

}  // namespace tunzo
