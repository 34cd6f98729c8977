// The plan as one JSON document, for scripts and CI.
//
// Text that came from outside (a line, a folder, a program, an argument, a
// message that quotes a line) is written so that a reader can rebuild its
// exact bytes: valid UTF-8 is written as it is, with every control
// character (C0, DEL, C1) and U+2028 and U+2029 as \uXXXX escapes; a text
// that is not valid UTF-8 shows each stray byte as the four characters
// \xNN and has its exact bytes beside it, in hexadecimal, under the same
// key with "_hex" added ("text_hex": "636166e9"). Without that key, the
// UTF-8 of the string is the text's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/plan.h"

namespace tunzo {

std::string PlanJson(const Plan& plan);

// A JSON string for 8-bit text, as above: lossless when the text is valid
// UTF-8, each stray byte shown as "\\xNN" otherwise.
std::string JsonString(std::string_view text);

// The text's bytes in lower-case hexadecimal when it is not valid UTF-8;
// nothing when it is, and the JSON string alone gives its bytes.
std::optional<std::string> JsonBytesBeside(std::string_view text);

}  // namespace tunzo
