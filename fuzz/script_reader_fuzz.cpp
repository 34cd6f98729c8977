// Fuzz target: the script reader fed arbitrary bytes, delivered in reads of
// random sizes, checked against a plain model of the line rules.
//
// Input layout: byte 0 picks the reader's chunk size, bytes 1 and 2 seed the
// sizes of the reads the file delivers, the rest is the file. Checked: every
// line equals the model's, lines past the end read as empty text, the reader
// reads no further than the chunk that holds the line end it needs (a line is
// read only when its step comes), and it never asks the file again after the
// file said it had ended. Each line is read one of the four ways a run reads
// lines (whole, in pieces, whole up to a bound, passed over), chosen by the
// seed. A hang shows as libFuzzer's timeout.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/script_reader.h"
#include "fuzz_check.h"
#include "script_model.h"

namespace tunzo::fuzz {
namespace {

// A file in memory whose reads deliver random amounts, as a pipe or a
// network share might; it counts what it delivered and how often it was
// asked after the end.
class ScatteredSource : public ByteSource {
 public:
  ScatteredSource(std::string data, std::uint32_t seed) : data_(std::move(data)), state_(seed | 1) {}

  std::size_t delivered = 0;
  int reads_after_end = 0;

  std::size_t Read(std::span<char> buffer) override {
    const std::size_t left = data_.size() - delivered;
    if (left == 0) {
      ++reads_after_end;
      return 0;
    }
    const std::size_t count = std::min({buffer.size(), left, 1 + NextRandom() % buffer.size()});
    std::copy_n(data_.data() + delivered, count, buffer.data());
    delivered += count;
    return count;
  }

 private:
  std::uint32_t NextRandom() {  // xorshift32: plenty for varying read sizes
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  std::string data_;
  std::uint32_t state_;
};

std::size_t ChunkSizeFrom(std::uint8_t choice) {
  // Mostly tiny chunks, which split line ends across reads; sometimes the
  // sizes a real run uses.
  return choice < 192 ? 1 + choice % 8 : std::size_t{1} << (choice % 17);
}

// The ways a run reads a line; each must see the line the model sees.
enum class ReadWay { kWhole, kPieces, kUpTo, kSkip };

void CheckReader(std::size_t chunk_size, std::uint32_t seed, const std::string& file) {
  const std::vector<ModelLine> expected = ModelLines(file);
  auto owned = std::make_unique<ScatteredSource>(file, seed);
  ScatteredSource& source = *owned;
  ScriptLineReader reader(std::move(owned), chunk_size);

  for (std::size_t i = 0; i < expected.size() + 2; ++i) {
    const auto where = [&] {
      return "line " + std::to_string(i + 1) + " of \"" + Escaped(file) + "\" (chunk " + std::to_string(chunk_size) + ")";
    };
    const std::string want = i < expected.size() ? expected[i].text : "";
    // The way and, for a bounded read, the bound both come from the seed.
    const auto way = static_cast<ReadWay>((seed >> (2 * (i % 8))) & 3);
    const std::size_t bound = (seed >> 3) % 16;

    std::string line;
    switch (way) {
      case ReadWay::kWhole:
        line = reader.ReadLine();
        break;
      case ReadWay::kPieces:
        reader.ReadLinePieces([&](std::string_view piece) {
          if (piece.empty() || piece.size() > chunk_size) Fail(where() + ": a piece of " + std::to_string(piece.size()));
          line.append(piece);
        });
        break;
      case ReadWay::kUpTo: {
        const std::optional<std::string> held = reader.ReadLineUpTo(bound);
        if (held.has_value() != (want.size() <= bound)) Fail(where() + ": wrong verdict for bound " + std::to_string(bound));
        line = held.value_or(want);
        break;
      }
      case ReadWay::kSkip:
        reader.SkipLine();
        line = want;
        break;
    }
    if (line != want) Fail(where() + ": read \"" + Escaped(line) + "\", the model \"" + Escaped(want) + "\"");
    if (i < expected.size()) {
      const std::size_t end = expected[i].end;
      if (source.delivered < end || source.delivered >= end + chunk_size) {
        Fail(where() + ": " + std::to_string(source.delivered) + " bytes read for a line ending at " +
             std::to_string(end));
      }
    }
    if (source.reads_after_end > 1) Fail(where() + ": the file was read again after its end");
  }
}

}  // namespace
}  // namespace tunzo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t chunk_size = tunzo::fuzz::ChunkSizeFrom(data[0]);
  const std::uint32_t seed = static_cast<std::uint32_t>(data[1]) << 8 | data[2];
  tunzo::fuzz::CheckReader(chunk_size, seed, std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
  return 0;
}
