#include "core/printable_text.h"

namespace tunzo {
namespace {

void AppendByteEscape(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

struct CodePointRange {
  char32_t first;
  char32_t last;
};

// Format characters that draw nothing themselves yet reorder, join or hide
// the text around them: a title "invoice_", U+202E, "gnp.exe" shows as
// "invoice_exe.png". Variation selectors stay: they only pick a glyph.
constexpr CodePointRange kHidingFormatCharacters[] = {
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x061C, 0x061C},    // Arabic letter mark
    {0x115F, 0x1160},    // Hangul fillers
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200F},    // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
    {0x202A, 0x202E},    // bidirectional embeddings and overrides
    {0x2060, 0x206F},    // word joiner, invisible operators, bidirectional isolates, deprecated format
    {0x3164, 0x3164},    // Hangul filler
    {0xFEFF, 0xFEFF},    // zero-width no-break space (byte order mark)
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x1D173, 0x1D17A},  // musical formatting
    {0xE0000, 0xE007F},  // tags
};

}  // namespace

bool IsHidingFormatCharacter(char32_t code_point) {
  for (const CodePointRange& range : kHidingFormatCharacters) {
    if (code_point >= range.first && code_point <= range.last) return true;
  }
  return false;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  }
  if (length == 0 || i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

char32_t Utf8CodePoint(std::string_view text, std::size_t i, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[k])); };
  if (length == 1) return byte(i);
  static constexpr char32_t kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t code_point = byte(i) & kLeadMask[length];
  for (std::size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (byte(i + k) & 0x3F);
  return code_point;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    const bool hidden = length != 0 && (IsControl(Utf8CodePoint(text, i, length)) ||
                                        IsHidingFormatCharacter(Utf8CodePoint(text, i, length)));
    if (length == 0 || hidden) {
      // An invalid byte alone; a control or format character byte by byte
      // (a C1 character is two bytes in UTF-8, U+202E three: all are shown).
      const std::size_t shown = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < shown; ++k) AppendByteEscape(out, static_cast<unsigned char>(text[i + k]));
      i += shown;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  std::string unambiguous;
  unambiguous.reserve(text.size());
  for (const char c : text) {
    if (c == '"' || c == '\\') unambiguous += '\\';
    unambiguous += c;
  }
  // Appended, not "\"" + ...: GCC 12 at -O3 takes the sum for an
  // overlapping copy (-Wrestrict).
  std::string quoted("\"");
  return quoted.append(PrintableText(unambiguous)).append("\"");
}

}  // namespace tunzo
