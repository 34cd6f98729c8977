// Integer text: the one way the tool turns text into a number (delays,
// X and Y, in the script file and in the window's fields).
//
// Accepted: leading blanks (code 32 only), an optional sign with no blank
// after it, then decimal digits within the 32-bit signed range, or up to
// eight significant hexadecimal digits after "$", "x", "X", "0x" or "0X",
// taken as a 32-bit pattern ("$FFFFFFFF" is -1; "-$FFFFFFFF" is 1). Nothing
// may follow. The text ends at its first byte 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tunzo {

// The text before its first byte 0: what a C string of it would hold.
std::string_view UpToFirstNul(std::string_view text);

// The value of integer text, or nothing when the text is not integer text.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The value of integer text; raises EConvertError naming the text (up to its
// first byte 0) when it is not integer text.
std::int32_t StrToInt(std::string_view text);

}  // namespace tunzo
