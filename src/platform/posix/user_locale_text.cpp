#include "platform/posix/user_locale_text.h"

#include <locale.h>

#include <climits>
#include <cwchar>
#include <cwctype>
#include <string>

namespace tunzo {
namespace {

// The user's character type rules, made once; the process's own locale stays
// "C" (numbers and messages must not change with it).
locale_t UserLocale() {
  static const locale_t user = [] {
    const locale_t made = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    return made != static_cast<locale_t>(nullptr) ? made : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return user;
}

// Runs in the user's locale for its own duration.
class InUserLocale {
 public:
  InUserLocale() : previous_(uselocale(UserLocale())) {}
  ~InUserLocale() { uselocale(previous_); }
  InUserLocale(const InUserLocale&) = delete;
  InUserLocale& operator=(const InUserLocale&) = delete;

 private:
  locale_t previous_;
};

// A byte that begins no valid character counts as a character of its own.
std::size_t DecodeOne(std::string_view text, wchar_t& character) {
  std::mbstate_t state{};
  const std::size_t length = std::mbrtowc(&character, text.data(), text.size(), &state);
  if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) return 0;
  return length == 0 ? 1 : length;  // a byte 0 is one byte long
}

std::size_t CharacterLength(std::string_view text) {
  const InUserLocale in_user_locale;
  wchar_t character;
  const std::size_t length = DecodeOne(text, character);
  return length == 0 ? 1 : length;
}

std::string LowerCase(std::string_view text) {
  const InUserLocale in_user_locale;
  std::string lower;
  for (std::size_t i = 0; i < text.size();) {
    wchar_t character;
    const std::size_t length = DecodeOne(text.substr(i), character);
    const std::size_t step = length == 0 ? 1 : length;  // an undecodable byte on its own
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t encoded_length =
        length == 0 ? static_cast<std::size_t>(-1)
                    : std::wcrtomb(encoded, static_cast<wchar_t>(std::towlower(static_cast<wint_t>(character))), &state);
    if (encoded_length == static_cast<std::size_t>(-1)) {
      lower.append(text.substr(i, step));  // kept as it stands
    } else {
      lower.append(encoded, encoded_length);
    }
    i += step;
  }
  return lower;
}

}  // namespace

TextRules UserLocaleTextRules() { return {CharacterLength, LowerCase}; }

}  // namespace tunzo
