// The integer-text parser and the script reader: lines per second on one
// large line and on a million short lines, each beside a standard-library
// peer doing the same work (std::strtol, std::getline), so the figures can
// be compared within one run.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "core/integer_text.h"
#include "core/script_reader.h"

namespace tunzo {
namespace {

// A file held in memory, delivered in reads as large as the reader asks.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(const std::string& data) : data_(data) {}
  std::size_t Read(std::span<char> buffer) override {
    const std::size_t count = std::min(buffer.size(), data_.size() - position_);
    std::memcpy(buffer.data(), data_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  const std::string& data_;
  std::size_t position_ = 0;
};

constexpr int kShortLines = 1'000'000;
constexpr std::size_t kLargeLineBytes = 64 << 20;

// A million delay lines as a script editor writes them.
const std::string& ShortLinesFile() {
  static const std::string file = [] {
    std::string text;
    for (int i = 0; i < kShortLines; ++i) text += std::to_string(i % 5000) + "\r\n";
    return text;
  }();
  return file;
}

// One 64 MiB line that is still integer text: blanks, then 500.
const std::string& LargeLineFile() {
  static const std::string file = std::string(kLargeLineBytes - 5, ' ') + "500\r\n";
  return file;
}

void ReportLines(benchmark::State& state, const std::string& file, std::int64_t lines_per_file) {
  state.SetItemsProcessed(state.iterations() * lines_per_file);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lines_per_file),
                                                 benchmark::Counter::kIsRate);
}

// The reader and the parser together, as a run uses them: each line is
// parsed piece by piece as it is read, never held whole.
void ReadAndConvert(benchmark::State& state, const std::string& file, int lines) {
  for (auto _ : state) {
    ScriptLineReader reader(std::make_unique<MemorySource>(file));
    std::int64_t sum = 0;
    for (int i = 0; i < lines; ++i) {
      PiecewiseIntegerText text;
      reader.ReadLinePieces([&text](std::string_view piece) { text.Append(piece); });
      sum += text.ToInt();
    }
    benchmark::DoNotOptimize(sum);
  }
  ReportLines(state, file, lines);
}

// The peer: std::getline over a string stream, then std::strtol.
void PeerGetlineStrtol(benchmark::State& state, const std::string& file, int lines) {
  for (auto _ : state) {
    std::istringstream in(file);
    std::string line;
    std::int64_t sum = 0;
    for (int i = 0; i < lines && std::getline(in, line); ++i) {
      errno = 0;
      sum += std::strtol(line.c_str(), nullptr, 10);
    }
    benchmark::DoNotOptimize(sum);
  }
  ReportLines(state, file, lines);
}

void BM_ReadAndConvert_MillionShortLines(benchmark::State& state) { ReadAndConvert(state, ShortLinesFile(), kShortLines); }
void BM_Peer_GetlineStrtol_MillionShortLines(benchmark::State& state) {
  PeerGetlineStrtol(state, ShortLinesFile(), kShortLines);
}
void BM_ReadAndConvert_LargeLine(benchmark::State& state) { ReadAndConvert(state, LargeLineFile(), 1); }
void BM_Peer_GetlineStrtol_LargeLine(benchmark::State& state) { PeerGetlineStrtol(state, LargeLineFile(), 1); }

// The parser alone on the texts a script holds.
void BM_ParseIntegerText(benchmark::State& state) {
  const char* const texts[] = {"500", "  -2147483648", "$1F4", "0x7FFFFFFF", "abc"};
  for (auto _ : state) {
    for (const char* text : texts) benchmark::DoNotOptimize(ParseIntegerText(text));
  }
  state.SetItemsProcessed(state.iterations() * std::size(texts));
}

void BM_Peer_Strtol(benchmark::State& state) {
  const char* const texts[] = {"500", "  -2147483648", "0x1F4", "0x7FFFFFFF", "abc"};
  for (auto _ : state) {
    for (const char* text : texts) {
      char* end = nullptr;
      errno = 0;
      benchmark::DoNotOptimize(std::strtol(text, &end, 0));
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(texts));
}

BENCHMARK(BM_ReadAndConvert_MillionShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_GetlineStrtol_MillionShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndConvert_LargeLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_GetlineStrtol_LargeLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIntegerText);
BENCHMARK(BM_Peer_Strtol);

}  // namespace
}  // namespace tunzo
