#include "core/windows_device_name.h"

#include <array>

#include "core/ascii_case.h"

namespace tunzo {

bool IsWindowsDeviceName(std::string_view path) {
  if (path.size() >= 4 && (path.substr(0, 4) == "\\\\.\\" || path.substr(0, 4) == "//./")) return true;
  std::string_view name = path;
  const std::size_t folder_end = name.find_last_of("\\/");
  if (folder_end != std::string_view::npos) name.remove_prefix(folder_end + 1);
  // A drive's relative path, C:con, names the same device.
  if (name.size() > 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    name.remove_prefix(2);
  }
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const std::string lower = AsciiLowerCase(name);
  static constexpr std::array<std::string_view, 6> kNames{"con", "prn", "aux", "nul", "conin$", "conout$"};
  for (const std::string_view device : kNames) {
    if (lower == device) return true;
  }
  // COM1 to COM9, LPT1 to LPT9.
  return lower.size() == 4 && (lower.compare(0, 3, "com") == 0 || lower.compare(0, 3, "lpt") == 0) &&
         lower[3] >= '1' && lower[3] <= '9';
}

}  // namespace tunzo
