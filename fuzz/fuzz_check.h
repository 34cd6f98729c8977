// What a fuzz target does when the code under test disagrees with its model:
// print both sides and abort, which libFuzzer records as a crash and the
// replay test reports as a failure.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tunzo::fuzz {

// Printable form of arbitrary bytes, for the report of a mismatch.
inline std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes.substr(0, 200)) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
  }
  if (bytes.size() > 200) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "MISMATCH: %s\n", what.c_str());
  std::abort();
}

}  // namespace tunzo::fuzz
