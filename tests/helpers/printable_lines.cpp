// Copies standard input to standard output line by line, each line made
// printable the way the programs print outside text (control bytes and
// bytes that are not UTF-8 as \xNN). Printable text passes unchanged, so
// the tests can compare a line one program escaped with one it did not.
#include <iostream>
#include <string>

#include "core/printable_text.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) std::cout << tunzo::PrintableText(line) << '\n';
  return 0;
}
