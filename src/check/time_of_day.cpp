#include "check/time_of_day.h"

namespace tunzo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TwoDigits(int value) {
  std::string text(1, static_cast<char>('0' + value / 10));
  return text.append(1, static_cast<char>('0' + value % 10));
}

}  // namespace

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != colon && !IsDigit(text[i])) return std::nullopt;
  }
  TimeOfDay time;
  for (std::size_t i = 0; i < colon; ++i) time.hour = time.hour * 10 + (text[i] - '0');
  time.minute = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
  if (time.hour > 23 || time.minute > 59) return std::nullopt;
  return time;
}

std::string TimeOfDayText(TimeOfDay time) { return TwoDigits(time.hour).append(":").append(TwoDigits(time.minute)); }

}  // namespace tunzo
