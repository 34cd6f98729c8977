#include "core/launch_folder.h"

namespace tunzo {

std::string_view LaunchFolder(std::string_view command_line, std::string_view separators,
                              LeadBytePredicate is_lead_byte) {
  std::size_t folder_length = 0;
  for (std::size_t i = 0; i < command_line.size(); ++i) {
    const char c = command_line[i];
    if (separators.find(c) != std::string_view::npos) {
      folder_length = i + 1;
    } else if (is_lead_byte != nullptr && is_lead_byte(static_cast<unsigned char>(c))) {
      ++i;  // the trail byte may look like a separator but is not one
    }
  }
  return command_line.substr(0, folder_length);
}

}  // namespace tunzo
