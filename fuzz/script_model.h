// A plain model of the script file's line rules, byte by byte, for the fuzz
// targets to check the reader and the checker against: a line feed ends a
// line, a carriage return is dropped, a Ctrl-Z drops the rest of its line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tunzo::fuzz {

struct ModelLine {
  std::string text;
  std::size_t end;  // offset just past the line's line end, or the file's size
};

inline std::vector<ModelLine> ModelLines(const std::string& file) {
  std::vector<ModelLine> lines;
  std::string text;
  bool after_ctrl_z = false;
  for (std::size_t i = 0; i < file.size(); ++i) {
    const char c = file[i];
    if (c == '\n') {
      lines.push_back({text, i + 1});
      text.clear();
      after_ctrl_z = false;
    } else if (after_ctrl_z || c == '\r') {
      continue;
    } else if (c == '\x1A') {
      after_ctrl_z = true;
    } else {
      text += c;
    }
  }
  if (!file.empty() && file.back() != '\n') lines.push_back({text, file.size()});
  return lines;
}

}  // namespace tunzo::fuzz
