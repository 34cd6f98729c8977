// Text in the system's ANSI code page, as the "A" functions take it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tunzo::win32 {

// The bytes of the character text begins with: 2 for a lead byte of a
// double-byte code page followed by its trail byte, else 1. text not empty.
std::size_t AnsiCharacterLength(std::string_view text);

// Lower case as the system's code page has it.
std::string AnsiLowerCase(std::string_view text);

}  // namespace tunzo::win32
