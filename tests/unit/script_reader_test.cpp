#include "core/script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace tunzo {
namespace {

std::vector<std::string> ReadLines(const std::string& file, int count, std::size_t chunk) {
  ScriptLineReader reader(std::make_unique<StringSource>(file), chunk);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(reader.ReadLine());
  return lines;
}

using Lines = std::vector<std::string>;

TEST(ScriptLineReader, LineRules) {
  const struct {
    const char* name;
    std::string file;
    Lines lines;  // the first lines read, with empty text past the end
  } cases[] = {
      {"empty file", "", {"", ""}},
      {"LF", "a\nb\n", {"a", "b", ""}},
      {"CR LF", "a\r\nb\r\n", {"a", "b", ""}},
      {"no final line end", "a\nb", {"a", "b", ""}},
      {"lone CR dropped", "a\rb\nc", {"ab", "c"}},
      {"CR-only line ends join", "1\r2\r3\r", {"123", ""}},
      {"blank kept", " 500 \n", {" 500 ", ""}},
      {"Ctrl-Z cuts its line", std::string("500\x1Ajunk\nnext\n"), {"500", "next", ""}},
      {"Ctrl-Z at end of file", std::string("a\nb\x1A"), {"a", "b", ""}},
      {"Ctrl-Z after last LF", std::string("a\n\x1A"), {"a", "", ""}},
      {"CR then Ctrl-Z", std::string("a\r\x1A\r\nb"), {"a", "b"}},
      {"NUL kept in the line", std::string("5\0" "0\n", 4), {std::string("5\0" "0", 3), ""}},
      {"empty lines", "\n\n\nx", {"", "", "", "x"}},
  };
  for (const auto& c : cases) {
    for (std::size_t chunk : {1u, 2u, 3u, 4096u}) {  // line ends split across reads
      SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(chunk));
      EXPECT_EQ(ReadLines(c.file, static_cast<int>(c.lines.size()), chunk), c.lines);
    }
  }
}

TEST(ScriptLineReader, LongLineAcrossManyChunks) {
  const std::string long_line(1'000'000, '7');
  EXPECT_EQ(ReadLines(long_line + "\r\nend", 3, 4096), (Lines{long_line, "end", ""}));
}

// The reader buffers 64 KiB ahead and no more: a fault further on in the file
// shows only when a line that reaches it is read.
TEST(ScriptLineReader, ReadsAheadOneBufferAtMost) {
  auto source = std::make_unique<StringSource>("first\n" + std::string(70'000, 'x') + "\nthird\n");
  StringSource* raw = source.get();
  source->FailAt(65'536, 5);
  ScriptLineReader reader(std::move(source));
  EXPECT_EQ(reader.ReadLine(), "first");
  EXPECT_EQ(raw->BytesRead(), 65'536u);
  EXPECT_THROW(reader.ReadLine(), EInOutError);
}

TEST(ScriptLineReader, LinesTooLongToHoldArePassedOver) {
  auto source = std::make_unique<StringSource>("12345\r\n123456\r\ntitle\r\nlast\n");
  ScriptLineReader reader(std::move(source), 2);
  EXPECT_EQ(reader.ReadLineUpTo(5), "12345");
  EXPECT_EQ(reader.ReadLineUpTo(5), std::nullopt);  // one byte too many
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLineUpTo(5), "last");
  EXPECT_EQ(reader.ReadLineUpTo(5), "");  // past the end
}

TEST(ScriptLineReader, PiecesNeverExceedOneChunk) {
  ScriptLineReader reader(std::make_unique<StringSource>(std::string(10'000, 'a') + "\nb"), 4096);
  std::size_t total = 0;
  std::size_t largest = 0;
  reader.ReadLinePieces([&](std::string_view piece) {
    total += piece.size();
    largest = std::max(largest, piece.size());
  });
  EXPECT_EQ(total, 10'000u);
  EXPECT_LE(largest, 4096u);
  EXPECT_EQ(reader.ReadLine(), "b");
}

TEST(ScriptLineReader, ReadFailureRaisesAtThatRead) {
  auto source = std::make_unique<StringSource>("1\n2\n3\n");
  source->FailAt(4, 5);
  ScriptLineReader reader(std::move(source), 2);
  EXPECT_EQ(reader.ReadLine(), "1");
  EXPECT_EQ(reader.ReadLine(), "2");
  EXPECT_THROW(reader.ReadLine(), EInOutError);
}

}  // namespace
}  // namespace tunzo
