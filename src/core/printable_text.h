// Text that came from outside (a script line, a folder name, a program path,
// a system's reason) made safe to print to a terminal or a log.
//
// Every printed line passes its outside text through PrintableText, so a
// script file can never retitle a terminal, clear it or fake a prompt. The
// exact texts an error box shows take another path and stay untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tunzo {

// The length of the valid UTF-8 sequence that begins at text[i] (1 for an
// ASCII byte, 2 to 4 for a longer one), or 0 when the bytes there are not
// valid UTF-8 (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short by the text's end).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// The Unicode code point of the valid sequence of length bytes at text[i].
char32_t Utf8CodePoint(std::string_view text, std::size_t i, std::size_t length);

// Whether code_point is a format character that reorders, joins or hides the
// text around it while showing nothing itself: the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), the
// zero-width characters (U+200B to U+200D, U+2060, U+FEFF), the soft
// hyphen, variation selectors, fillers and tags.
bool IsHidingFormatCharacter(char32_t code_point);

// text with every control character (C0, DEL and the C1 range U+0080 to
// U+009F), every hiding format character (above) and every byte that is not
// part of valid UTF-8 shown as \xNN, one escape a byte, in upper-case
// hexadecimal. Other valid UTF-8 stays as it is.
std::string PrintableText(std::string_view text);

// text exactly, between double quotes, for the texts a line or a record
// shows in quotes: a double quote or a backslash of the text gets a
// backslash before it, then the whole is PrintableText. A backslash that
// PrintableText writes (\xNN) therefore always begins an escape: a real ESC
// reads "\x1B", the four characters \x1B read "\\x1B".
std::string Quoted(std::string_view text);

}  // namespace tunzo
