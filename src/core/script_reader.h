// Reading the script file one line at a time, only when a step needs it.
//
// Line rules: a line ends at a line feed; carriage returns are dropped
// wherever they stand (one before the line feed is part of the line end); a
// byte 26 (Ctrl-Z) cuts its line: the text before it is the line, the rest of
// that line up to and including its line feed is skipped. Past the end of the
// file every line reads as empty text. Lines may be of any length; the file is
// read in chunks and never loaded whole.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

// An open file read from its start, in order.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of buffer and returns how many bytes it holds; 0 only at
  // the end of the file. Raises EInOutError when the read fails.
  virtual std::size_t Read(std::span<char> buffer) = 0;
};

// Bytes held in memory, read as a file of them would be. The bytes are not
// copied: they must outlive the source.
class BytesSource : public ByteSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(std::span<char> buffer) override;

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Watches the lines a reader reads, as it reads them: a second reader of the
// same bytes could disagree with the first, a tap cannot. Its calls for one
// line come in order: Text and the two marks, then LineEnded.
class LineTap {
 public:
  virtual ~LineTap() = default;
  // A piece of the line's text, as the reader hands it on.
  virtual void Text(std::string_view piece) = 0;
  // A carriage return was dropped here (also the one before a line feed).
  virtual void DroppedCarriageReturn() = 0;
  // A Ctrl-Z cut the line here; the rest of it up to its line feed is
  // skipped, and handed to Skipped in pieces.
  virtual void CutByCtrlZ() = 0;
  virtual void Skipped(std::string_view piece) = 0;
  // The line ended: at a line feed, or (false) at the end of the file.
  virtual void LineEnded(bool at_line_feed) = 0;
};

class ScriptLineReader {
 public:
  explicit ScriptLineReader(std::unique_ptr<ByteSource> source, std::size_t chunk_size = 64 * 1024);

  // Lets tap watch every line read from now on; null stops it.
  void SetTap(LineTap* tap) { tap_ = tap; }

  // The next line's text, without its line end; empty text past the end.
  std::string ReadLine();
  // The next line's text handed to consume in pieces, in order, so that a
  // line of any length passes without being held whole. Past the end, and
  // for an empty line, consume is not called.
  void ReadLinePieces(const std::function<void(std::string_view)>& consume);
  // The next line whole when it holds at most max_length bytes; nothing when
  // it is longer (the line is read to its end all the same).
  std::optional<std::string> ReadLineUpTo(std::size_t max_length);
  // Reads the next line and passes it over.
  void SkipLine();
  // The next byte of the file, taken raw (no line rules, no tap); nothing at
  // the end of the file. The file is read no further than it takes.
  std::optional<char> ReadByte();

 private:
  // Makes sure unread bytes are buffered; false once the file is exhausted.
  bool Fill();

  std::unique_ptr<ByteSource> source_;
  // Left uninitialised: zeroing 64 KiB cost every run more instructions than
  // the rest of reading a script, and touched pages a small file never needs.
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool exhausted_ = false;
  LineTap* tap_ = nullptr;
};

// Where a line's text lies in a script held in memory: the bytes from begin
// to end hold it, save for carriage returns the reader drops inside it;
// its line end, a Ctrl-Z and what the Ctrl-Z cut lie after end.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The spans of the file's lines, line 1 first, up to max_lines, found by
// reading the file as a run reads it; none for lines past the end.
std::vector<LineSpan> ScriptLineSpans(std::string_view file, int max_lines);

}  // namespace tunzo
