// Lower case as the C locale has it: the letters A to Z alone, every other
// byte kept. For words typed in English (a switch's value, a file's
// extension), where the user's locale must not change the answer.
#pragma once

#include <string>
#include <string_view>

namespace tunzo {

inline std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace tunzo
