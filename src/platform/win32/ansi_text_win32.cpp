#include "platform/win32/ansi_text_win32.h"

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

std::size_t AnsiCharacterLength(std::string_view text) {
  return ::IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text.size() >= 2 ? 2 : 1;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string lower(text);
  if (!lower.empty()) ::CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
  return lower;
}

}  // namespace tunzo::win32
