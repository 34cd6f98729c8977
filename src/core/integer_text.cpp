/*
 * Reads integers with a state machine that takes one character at a time and keeps nothing but its
 * state, sign and magnitude. Feed hands characters to Step, which chooses the state and passes
 * digits to AddDigit; Value then judges the state reached. An invalid state and a byte 0 are both
 * final, so later pieces change nothing. StrToInt and PiecewiseIntegerText turn a missing value
 * into an error that names the text.
 */
#include "core/integer_text.h"

#include "core/errors.h"

namespace tunzo {
namespace {

// Gives -1 both for a character that is no digit and for one too large for the base: "a" is 10, so
// it counts in base 16 but not in base 10.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

bool IsHexPrefix(char c) { return c == '$' || c == 'x' || c == 'X'; }

}  // namespace

std::string_view UpToFirstNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

void IntegerTextParser::Feed(std::string_view piece) {
  for (std::size_t i = 0; i < piece.size() && !ended_ && state_ != State::kInvalid; ++i) {
    if (state_ == State::kBlanks && piece[i] == ' ') {
      // Leading blanks may run for megabytes in a script line: skip them whole.
      i = piece.find_first_not_of(' ', i);
      // The state stays kBlanks, so the next piece goes on skipping blanks.
      if (i == std::string_view::npos) return;
    }
    if (piece[i] == '\0') {
      ended_ = true;
    } else {
      Step(piece[i]);
    }
  }
}

void IntegerTextParser::Step(char c) {
  switch (state_) {
    case State::kBlanks:
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::kSign;
        return;
      }
      // Without a sign, the first character is judged as one after a sign would be. A blank after
      // a sign finds no case there and makes the text invalid.
      [[fallthrough]];
    case State::kSign:
      if (IsHexPrefix(c)) {
        state_ = State::kHexPrefix;
      } else if (c == '0') {
        // No digit is added, as the magnitude is already 0; "0" alone is therefore a complete
        // value.
        state_ = State::kZero;
      } else if (DigitValue(c, 10) >= 0) {
        state_ = State::kDecimal;
        AddDigit(DigitValue(c, 10));
      } else {
        state_ = State::kInvalid;
      }
      return;
    case State::kZero:
      if (c == 'x' || c == 'X') {
        state_ = State::kHexPrefix;
        return;
      }
      state_ = State::kDecimal;  // a leading 0 is an ordinary digit
      [[fallthrough]];
    case State::kDecimal:
      if (DigitValue(c, 10) >= 0) AddDigit(DigitValue(c, 10));
      else state_ = State::kInvalid;
      return;
    case State::kHexPrefix:
      // The state must change before AddDigit, which takes its base and limit from it. A prefix
      // with no digit stays in kHexPrefix, for which Value gives nothing.
      state_ = State::kHex;
      [[fallthrough]];
    case State::kHex:
      if (DigitValue(c, 16) >= 0) AddDigit(DigitValue(c, 16));
      else state_ = State::kInvalid;
      return;
    case State::kInvalid:
      return;
  }
}

void IntegerTextParser::AddDigit(int digit) {
  const bool hex = state_ == State::kHex;
  // Hexadecimal is a 32-bit pattern; decimal may reach 2^31 only when negated.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative_ ? 0x80000000ull : 0x7FFFFFFFull);
  // This cannot overflow 64 bits: the magnitude was within 32 bits before, and passing the limit
  // stops all further digits. Leading zeros leave it at 0, so they use up no room.
  magnitude_ = magnitude_ * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
  if (magnitude_ > limit) state_ = State::kInvalid;
}

std::optional<std::int32_t> IntegerTextParser::Value() const {
  if (state_ != State::kZero && state_ != State::kDecimal && state_ != State::kHex) return std::nullopt;
  std::uint32_t pattern = static_cast<std::uint32_t>(magnitude_);
  // Unsigned negation is defined for every pattern: 0x80000000 stays itself, which gives
  // -2147483648.
  if (negative_) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  IntegerTextParser parser;
  parser.Feed(text);
  return parser.Value();
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = ParseIntegerText(text)) return *value;
  RaiseConvertError(UpToFirstNul(text));
}

void PiecewiseIntegerText::Append(std::string_view piece) {
  parser_.Feed(piece);
  if (text_ended_) return;
  const std::string_view text = UpToFirstNul(piece);
  text_ended_ = text.size() < piece.size();
  // The held text never exceeds the limit, so the subtraction cannot wrap; once it is full,
  // nothing more is appended.
  named_text_.append(text.substr(0, kNamedTextLimit - named_text_.size()));
}

std::int32_t PiecewiseIntegerText::ToInt() const {
  if (const auto value = parser_.Value()) return *value;
  RaiseConvertError(named_text_);
}

}  // namespace tunzo
