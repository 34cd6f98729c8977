// The pages of the pictures' folder (TUNZO_SHOTS=DIR): one page per run,
// "run-20261216-020000.html", with its start, script, exit code, the error
// that stopped it and its pictures each with its trace record; and
// index.html, one row per run, newest first, each linking to its page. The
// index keeps the rows of the runs before it (up to kIndexedRuns), so a
// hundred nights read as a hundred short rows.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

// One picture of a run: its file name and its trace record.
struct IndexedPicture {
  std::string file_name;
  std::string record;
};

// What the pages say of one run.
struct RunSummary {
  std::string stem;  // "20261216-020000", unique in the folder (see RunStem)
  std::tm start{};   // local time
  std::string script;
  std::optional<int> exit_code;  // nothing while the run goes on
  std::string error;             // the error that stopped it
  std::optional<int> error_line;  // the script's line it stopped at
  std::vector<IndexedPicture> pictures;
};

// The rows index.html keeps; older runs keep their pages and pictures.
inline constexpr std::size_t kIndexedRuns = 1000;
// How much of an existing index is read for its rows.
inline constexpr std::size_t kIndexReadBytes = 1024 * 1024;

// "20261216-020000" from the run's start, with "_2", "_3"... added for as
// long as taken(stem) says a run of the same second holds that name ("_"
// sorts after the "-" and "." that follow a first run's stem, so names keep
// the order of the runs).
template <typename Taken>
std::string RunStem(const std::tm& start, Taken taken);
std::string RunStemOfSecond(const std::tm& start);

std::string RunPageName(std::string_view stem);
// "20261216-020000-line05.png": the names of a run sort in the order of
// its clicks.
std::string PictureFileName(std::string_view stem, int first_line);

std::string RunPageHtml(const RunSummary& run);
// The run's row: one line that begins with kIndexRow.
std::string IndexRow(const RunSummary& run);
inline constexpr std::string_view kIndexRow = "<tr class=\"run\">";
// The index with new_row first, then the rows of old_index (the index as
// it was, or empty), at most kIndexedRuns in all.
std::string IndexHtml(const std::string& new_row, std::string_view old_index);

// Escapes &, <, >, " and ' for HTML text and attributes.
std::string HtmlEscaped(std::string_view text);

template <typename Taken>
std::string RunStem(const std::tm& start, Taken taken) {
  const std::string second = RunStemOfSecond(start);
  std::string stem = second;
  for (int n = 2; taken(stem) && n < 100; ++n) stem = second + '_' + std::to_string(n);
  return stem;
}

}  // namespace tunzo
