// Integer text: the one way the tool turns text into a number (delays,
// X and Y, in the script file and in the window's fields).
//
// Accepted: leading blanks (code 32 only), an optional sign with no blank
// after it, then decimal digits within the 32-bit signed range, or up to
// eight significant hexadecimal digits after "$", "x", "X", "0x" or "0X",
// taken as a 32-bit pattern ("$FFFFFFFF" is -1; "-$FFFFFFFF" is 1). Nothing
// may follow. The text ends at its first byte 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

// The text before its first byte 0: what a C string of it would hold.
std::string_view UpToFirstNul(std::string_view text);

// The value of integer text, or nothing when the text is not integer text.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The value of integer text; raises EConvertError naming the text (up to its
// first byte 0) when it is not integer text.
std::int32_t StrToInt(std::string_view text);

// Integer text fed in pieces, so that text of any length is parsed without
// being held. Any split of a text gives what ParseIntegerText gives for it
// whole.
class IntegerTextParser {
 public:
  void Feed(std::string_view piece);
  // The value of the text fed so far, or nothing when it is not integer text.
  std::optional<std::int32_t> Value() const;

 private:
  enum class State : unsigned char {
    kBlanks,     // nothing but blanks yet
    kSign,       // just after "+" or "-"
    kZero,       // a first "0": decimal, or the start of "0x"
    kHexPrefix,  // after "$", "x", "X", "0x" or "0X", no digit yet
    kDecimal,
    kHex,
    kInvalid,    // nothing that follows can make it integer text
  };
  void Step(char c);
  void AddDigit(int digit);

  State state_ = State::kBlanks;
  bool ended_ = false;  // a byte 0 ended the text
  bool negative_ = false;
  std::uint64_t magnitude_ = 0;
};

// A script line read as integer text, piece by piece: its value, and as much
// of its text as an error report can show. Memory stays bounded however long
// the line is; a conversion error for a line longer than kNamedTextLimit
// names only the line's first kNamedTextLimit bytes.
class PiecewiseIntegerText {
 public:
  static constexpr std::size_t kNamedTextLimit = 64 * 1024;

  void Append(std::string_view piece);
  // The value; raises EConvertError naming the text (up to its first byte 0,
  // cut after kNamedTextLimit bytes) when it is not integer text.
  std::int32_t ToInt() const;

 private:
  IntegerTextParser parser_;
  std::string named_text_;
  bool text_ended_ = false;  // a byte 0 ended the text the error names
};

}  // namespace tunzo
