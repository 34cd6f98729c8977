// A strict JSON reader for the tests and the fuzz targets: it takes what
// RFC 8259 allows and nothing else (no trailing comma, no raw control
// character or invalid UTF-8 in a string, no lone surrogate escape), so a
// document it accepts is one any JSON tool reads. Strings come out as the
// UTF-8 bytes they stand for. Numbers: integers only, all the plan writes,
// kept as their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace json {

struct Value {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a string's bytes, or a number's text
  std::vector<Value> items;              // an array's, or an object's values
  std::vector<std::string> names;        // an object's names, one per value

  bool IsNull() const { return kind == Kind::kNull; }
  // The member named key; null when there is none.
  const Value* Find(std::string_view key) const {
    if (kind != Kind::kObject) return nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == key) return &items[i];
    }
    return nullptr;
  }
  const Value& operator[](std::string_view key) const {
    static const Value kMissing;
    const Value* value = Find(key);
    return value != nullptr ? *value : kMissing;
  }
  long long Integer() const { return std::stoll(text); }
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The document, or nothing with error set when it is not JSON.
  std::optional<Value> Document(std::string& error) {
    std::optional<Value> value = ParseValue(0);
    Blanks();
    if (value && position_ != text_.size()) Fail("text after the document");
    if (!error_.empty()) {
      error = error_ + " at offset " + std::to_string(position_);
      return std::nullopt;
    }
    return value;
  }

 private:
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }
  void Blanks() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                                        text_[position_] == '\n' || text_[position_] == '\r')) {
      ++position_;
    }
  }
  bool Take(char c) {
    Blanks();
    if (position_ < text_.size() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    if (text_.substr(position_, word.size()) != word) return false;
    position_ += word.size();
    return true;
  }

  std::optional<Value> ParseValue(int depth) {
    if (depth > 64) return Fail("nested too deep"), std::nullopt;
    Blanks();
    if (position_ >= text_.size()) return Fail("a value is missing"), std::nullopt;
    Value value;
    const char c = text_[position_];
    if (c == '{') {
      ++position_;
      value.kind = Value::Kind::kObject;
      if (Take('}')) return value;
      do {
        Blanks();
        std::optional<std::string> key = ParseString();
        if (!key || !Take(':')) return Fail("a member without a name"), std::nullopt;
        std::optional<Value> member = ParseValue(depth + 1);
        if (!member) return std::nullopt;
        value.names.push_back(std::move(*key));
        value.items.push_back(std::move(*member));
      } while (Take(','));
      if (!Take('}')) return Fail("an object is not closed"), std::nullopt;
    } else if (c == '[') {
      ++position_;
      value.kind = Value::Kind::kArray;
      if (Take(']')) return value;
      do {
        std::optional<Value> item = ParseValue(depth + 1);
        if (!item) return std::nullopt;
        value.items.push_back(std::move(*item));
      } while (Take(','));
      if (!Take(']')) return Fail("an array is not closed"), std::nullopt;
    } else if (c == '"') {
      std::optional<std::string> text = ParseString();
      if (!text) return std::nullopt;
      value.kind = Value::Kind::kString;
      value.text = std::move(*text);
    } else if (Word("null")) {
    } else if (Word("true") || Word("false")) {
      value.kind = Value::Kind::kBool;
      value.boolean = text_[position_ - 1] == 'e' && text_[position_ - 2] == 'u';
    } else {
      value.kind = Value::Kind::kNumber;
      const std::size_t start = position_;
      if (position_ < text_.size() && text_[position_] == '-') ++position_;
      const std::size_t digits = position_;
      while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
      if (position_ == digits || (text_[digits] == '0' && position_ > digits + 1)) {
        return Fail("not a value"), std::nullopt;
      }
      value.text = std::string(text_.substr(start, position_ - start));
    }
    return value;
  }

  static void AppendUtf8(std::string& out, std::uint32_t code_point) {
    if (code_point < 0x80) {
      out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
      out += static_cast<char>(0xC0 | (code_point >> 6));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
      out += static_cast<char>(0xE0 | (code_point >> 12));
      out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code_point >> 18));
      out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
  }

  std::optional<std::uint32_t> Hex4() {
    if (position_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[position_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return std::nullopt;
    }
    return value;
  }

  // The length of the valid UTF-8 sequence at position_, or 0.
  std::size_t Utf8Length() const {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text_[position_ + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || position_ + length > text_.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return length;
  }

  std::optional<std::string> ParseString() {
    if (position_ >= text_.size() || text_[position_] != '"') return Fail("a string was expected"), std::nullopt;
    ++position_;
    std::string out;
    while (position_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[position_]);
      if (c == '"') {
        ++position_;
        return out;
      }
      if (c < 0x20) return Fail("a raw control character in a string"), std::nullopt;
      if (c >= 0x80) {
        const std::size_t length = Utf8Length();
        if (length == 0) return Fail("invalid UTF-8 in a string"), std::nullopt;
        out.append(text_.substr(position_, length));
        position_ += length;
        continue;
      }
      ++position_;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (position_ >= text_.size()) break;
      const char escape = text_[position_++];
      switch (escape) {
        case '"': case '\\': case '/': out += escape; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<std::uint32_t> unit = Hex4();
          if (!unit) return Fail("a bad \\u escape"), std::nullopt;
          std::uint32_t code_point = *unit;
          if (code_point >= 0xD800 && code_point <= 0xDBFF) {
            if (!Word("\\u")) return Fail("a lone high surrogate"), std::nullopt;
            const std::optional<std::uint32_t> low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return Fail("a lone high surrogate"), std::nullopt;
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00);
          } else if (code_point >= 0xDC00 && code_point <= 0xDFFF) {
            return Fail("a lone low surrogate"), std::nullopt;
          }
          AppendUtf8(out, code_point);
          break;
        }
        default: return Fail("an unknown escape"), std::nullopt;
      }
    }
    return Fail("a string is not closed"), std::nullopt;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::string error_;
};

// The exact bytes of a text field written with the plan's lossless rule:
// the "<key>_hex" member when there is one, else the string itself.
inline std::optional<std::string> ExactText(const Value& object, std::string_view key) {
  const Value* text = object.Find(key);
  if (text == nullptr || text->kind != Value::Kind::kString) return std::nullopt;
  const Value* hex = object.Find(std::string(key) + "_hex");
  if (hex == nullptr) return text->text;
  if (hex->kind != Value::Kind::kString || hex->text.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // the plan writes lower case only
  };
  std::string bytes;
  for (std::size_t i = 0; i < hex->text.size(); i += 2) {
    const int high = digit(hex->text[i]), low = digit(hex->text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace json
