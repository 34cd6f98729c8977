// Text broken into lines that fit a box's width, as the error boxes show it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

// Measures a piece of text in the box's font, in pixels.
using WidthOfText = std::function<int(std::string_view piece)>;

// The number of bytes in the character that begins text (not empty); at
// least 1. Null stands for UTF-8, where a byte that is not valid UTF-8
// counts as one character.
using CharacterLength = std::size_t (*)(std::string_view text);

// Columns between two tab stops, counted in characters.
inline constexpr int kTabColumns = 8;

// text with each tab turned into the blanks that reach the next tab stop,
// counted in characters (as character_length tells them apart, null for
// UTF-8) from the start of its line. A view that would expand tabs its own
// way, wider than a measure of the tab character says, is given blanks
// instead, so that the lines measured are the lines it shows.
std::string BlanksForTabs(std::string_view text, CharacterLength character_length = nullptr);

// The lines of text as a box max_width wide shows them. Each line end of
// the text ("\n", or "\r\n") ends a line; a line wider than max_width is
// broken at its last blank that fits, which is not shown, and a word wider
// than the whole width is broken between two characters at the edge, as
// character_length tells them apart. Every other character of text appears
// once, in order. A character wider than max_width stands alone on its
// line. A text ending in a line end gives no empty line after it.
std::vector<std::string> WrapText(std::string_view text, int max_width, const WidthOfText& width_of,
                                  CharacterLength character_length = nullptr);

}  // namespace tunzo
