// The four click points of a script, written into its lines without
// touching any other byte of the file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "automation/script_steps.h"
#include "core/geometry.h"

namespace tunzo {

// The first line of each click (its X; its Y is the next line), in order.
inline constexpr std::array<int, 4> kClickLines = FirstLinesOf<Step::kClick, 4>();

// The file's bytes with the X and Y lines of the four clicks holding
// points' decimal numbers. Lines are found by the run's own rules: a line
// ends at a line feed, and a Ctrl-Z cuts it. Only the text the run reads
// as the number is replaced: the line end (CR LF or LF), a Ctrl-Z and what
// follows it on that line, and every line past the last click stay as they
// were. A file too short for the click lines gets the missing lines, ended
// as the file's first line is ended (LF when it has none).
std::string WithPointLines(std::string_view file, const std::array<ClientPoint, 4>& points);

// A new script that starts command_line, gives it two seconds to open,
// waits one second between clicks and clicks the points; lines end with
// line_end.
std::string NewScript(std::string_view command_line, const std::array<ClientPoint, 4>& points,
                      std::string_view line_end);

}  // namespace tunzo
