// A time of day given as HH:MM, as a schedule takes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// "H:MM" or "HH:MM", 00:00 to 23:59; nothing for anything else.
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

// "HH:MM", always two digits each.
std::string TimeOfDayText(TimeOfDay time);

}  // namespace tunzo
