#include "core/script_reader.h"

#include <algorithm>

namespace tunzo {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1A';

bool IsSpecial(char c) { return c == kLineFeed || c == kCarriageReturn || c == kCtrlZ; }

}  // namespace

ScriptLineReader::ScriptLineReader(std::unique_ptr<ByteSource> source, std::size_t chunk_size)
    : source_(std::move(source)),
      capacity_(std::max<std::size_t>(chunk_size, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

bool ScriptLineReader::Fill() {
  if (position_ < end_) return true;
  if (exhausted_) return false;
  position_ = 0;
  end_ = source_->Read(std::span<char>(buffer_.get(), capacity_));
  exhausted_ = end_ == 0;
  return !exhausted_;
}

void ScriptLineReader::ReadLinePieces(const std::function<void(std::string_view)>& consume) {
  bool cut = false;  // after a Ctrl-Z: skip to the line feed
  bool at_line_feed = false;
  while (Fill()) {
    const char* const begin = buffer_.get() + position_;
    const char* const end = buffer_.get() + end_;
    const char* const special = cut ? std::find(begin, end, kLineFeed) : std::find_if(begin, end, IsSpecial);
    if (special != begin) {
      const std::string_view piece(begin, static_cast<std::size_t>(special - begin));
      if (!cut) consume(piece);
      if (tap_ != nullptr) cut ? tap_->Skipped(piece) : tap_->Text(piece);
    }
    position_ = static_cast<std::size_t>(special - buffer_.get());
    if (special == end) continue;
    ++position_;
    if (*special == kLineFeed) {
      at_line_feed = true;
      break;
    }
    if (*special == kCtrlZ) {
      cut = true;
      if (tap_ != nullptr) tap_->CutByCtrlZ();
    } else if (tap_ != nullptr) {
      tap_->DroppedCarriageReturn();  // a carriage return is simply dropped
    }
  }
  if (tap_ != nullptr) tap_->LineEnded(at_line_feed);
}

std::string ScriptLineReader::ReadLine() {
  std::string line;
  ReadLinePieces([&line](std::string_view piece) { line.append(piece); });
  return line;
}

std::optional<std::string> ScriptLineReader::ReadLineUpTo(std::size_t max_length) {
  std::string line;
  bool too_long = false;
  ReadLinePieces([&](std::string_view piece) {
    if (too_long || piece.size() > max_length - line.size()) {
      too_long = true;
      line.clear();
      line.shrink_to_fit();
      return;
    }
    line.append(piece);
  });
  if (too_long) return std::nullopt;
  return line;
}

void ScriptLineReader::SkipLine() {
  ReadLinePieces([](std::string_view) {});
}

std::optional<char> ScriptLineReader::ReadByte() {
  if (!Fill()) return std::nullopt;
  return buffer_[position_++];
}

}  // namespace tunzo
