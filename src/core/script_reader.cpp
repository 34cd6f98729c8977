#include "core/script_reader.h"

#include <algorithm>

namespace tunzo {

std::size_t BytesSource::Read(std::span<char> buffer) {
  const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
  std::copy_n(bytes_.data() + position_, count, buffer.data());
  position_ += count;
  return count;
}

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

namespace {

// Follows the reader through the file, byte by byte, marking where each
// line's text ends: after its last text, or at the Ctrl-Z that cut it.
class SpanTap : public LineTap {
 public:
  std::size_t Position() const { return position_; }
  LineSpan Span() const { return {begin_, end_}; }
  void Text(std::string_view piece) override {
    position_ += piece.size();
    if (!cut_) end_ = position_;
  }
  void DroppedCarriageReturn() override { ++position_; }
  void CutByCtrlZ() override {
    end_ = position_;
    cut_ = true;
    ++position_;
  }
  void Skipped(std::string_view piece) override { position_ += piece.size(); }
  void LineEnded(bool at_line_feed) override {
    if (at_line_feed) ++position_;
  }
  void StartLine() {
    begin_ = end_ = position_;
    cut_ = false;
  }

 private:
  std::size_t position_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool cut_ = false;
};

}  // namespace

std::vector<LineSpan> ScriptLineSpans(std::string_view file, int max_lines) {
  ScriptLineReader reader(std::make_unique<BytesSource>(file));
  SpanTap tap;
  reader.SetTap(&tap);
  std::vector<LineSpan> spans;
  while (tap.Position() < file.size() && static_cast<int>(spans.size()) < max_lines) {
    tap.StartLine();
    reader.SkipLine();
    spans.push_back(tap.Span());
  }
  return spans;
}

}  // namespace tunzo
