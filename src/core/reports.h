// The texts with which errors are reported, and the application's title.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tunzo {

// The message with a full stop added, unless it is empty or already ends in one.
std::string WithFullStop(std::string_view message);

// The text of the unattended run's "Application Error" box:
//   Exception <kind> in module <module> at <offset>.\r\n<message>[.]\r\n
// offset is printed as (at least) eight upper-case hexadecimal digits. A text
// longer than 1023 characters is cut after the 1023rd.
std::string UnattendedReport(std::string_view kind, std::string_view module_name,
                             std::uintptr_t offset, std::string_view message);

inline constexpr std::size_t kMaxReportLength = 1023;

// How the system reads the 8-bit text of file names: where a character ends
// (a double-byte character, a UTF-8 sequence) and what its lower case is.
// Left null, each byte is a character and only ASCII letters have a lower case.
struct TextRules {
  // Bytes in the character that begins text (text is not empty); at least 1.
  std::size_t (*character_length)(std::string_view text) = nullptr;
  // The text with every character in lower case.
  std::string (*lower_case)(std::string_view text) = nullptr;
};

// The application's title, from the program file's name without its folder:
// the name up to its first ".", the first character as it is and every other
// in lower case ("TUNZO.EXE" gives "Tunzo", "TÜNZO.EXE" "Tünzo").
std::string ApplicationTitle(std::string_view program_file_name, const TextRules& rules = {});

// The program file's name without its folder ("/usr/bin/tunzo" gives "tunzo";
// both "/" and "\\" end a folder, but never as the second byte of a
// double-byte character).
std::string_view FileNameOf(std::string_view path, const TextRules& rules = {});

}  // namespace tunzo
