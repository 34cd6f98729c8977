#include "core/reports.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "core/ascii_case.h"

namespace tunzo {

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::string UnattendedReport(std::string_view kind, std::string_view module_name,
                             std::uintptr_t offset, std::string_view message) {
  // At least eight upper-case hexadecimal digits. Not with printf, which
  // would bring the C library's floating-point formatting into the program.
  char digits[2 * sizeof offset];
  const char* const end = std::to_chars(std::begin(digits), std::end(digits), offset, 16).ptr;
  std::string text = "Exception ";
  text.append(kind).append(" in module ").append(module_name).append(" at ");
  text.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, 8 - (end - digits))), '0');
  for (const char* digit = digits; digit != end; ++digit) {
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(*digit)));
  }
  text.append(".\r\n").append(WithFullStop(message)).append("\r\n");
  if (text.size() > kMaxReportLength) text.resize(kMaxReportLength);
  return text;
}

namespace {

std::size_t CharacterLength(std::string_view text, const TextRules& rules) {
  if (rules.character_length == nullptr) return 1;
  return std::clamp<std::size_t>(rules.character_length(text), 1, text.size());
}

std::string LowerCase(std::string_view text, const TextRules& rules) {
  if (rules.lower_case != nullptr) return rules.lower_case(text);
  return AsciiLowerCase(text);
}

}  // namespace

std::string ApplicationTitle(std::string_view program_file_name, const TextRules& rules) {
  // No byte of a multi-byte character is ever a ".".
  const std::string_view name = program_file_name.substr(0, program_file_name.find('.'));
  if (name.empty()) return {};
  const std::size_t first = CharacterLength(name, rules);
  return std::string(name.substr(0, first)) + LowerCase(name.substr(first), rules);
}

std::string_view FileNameOf(std::string_view path, const TextRules& rules) {
  std::size_t name_start = 0;
  for (std::size_t i = 0; i < path.size(); i += CharacterLength(path.substr(i), rules)) {
    if (path[i] == '/' || path[i] == '\\') name_start = i + 1;
  }
  return path.substr(name_start);
}

}  // namespace tunzo
