/*
 * Builds the HTML text of a run's own page and of the index of runs, and the file names both use;
 * it returns strings and leaves reading and writing files to its caller. Both pages open with the
 * same head and describe a run through the same helpers, so the two tell its start, outcome and
 * error alike. The index is also its own store: a finished row is plain text that the next call
 * finds again in the old page and copies over unchanged.
 */
#include "trace/run_pages.h"

#include "core/printable_text.h"

namespace tunzo {
namespace {

constexpr std::string_view kPageStyle =
    "<style>body{font-family:sans-serif}figure{margin:1em 0}"
    "figcaption,td.script{font-family:monospace;white-space:pre-wrap}"
    "td{padding:0 1em 0 0;vertical-align:top}.failed{color:#a00}</style>";

// Takes the title unescaped and leaves body open, so each caller must append the closing tags
// itself.
std::string PageStart(std::string_view title) {
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
  page += HtmlEscaped(title);
  page += "</title>\n";
  page += kPageStyle;
  page += "</head>\n<body>\n<h1>";
  page += HtmlEscaped(title);
  page += "</h1>\n";
  return page;
}

// value in decimal, with zeros before it up to width digits. (No printf:
// on Windows its formatting code alone would add some 25 KB to the program.)
void AppendPadded(std::string& text, int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  // The test also keeps the unsigned subtraction from wrapping: with width 2, 5 becomes "05",
  // while 123 is longer than the width and stays whole.
  if (digits.size() < width) text.append(width - digits.size(), '0');
  text += digits;
}

// "2026-12-16 02:00:00", or with separators "" and "-", "20261216-020000".
std::string TimeText(const std::tm& start, std::string_view date_separator, char between,
                     std::string_view time_separator) {
  std::string text;
  // std::tm counts years from 1900 and months from 0, so 126 and 11 give "2026" and "12".
  AppendPadded(text, start.tm_year + 1900, 4);
  text += date_separator;
  AppendPadded(text, start.tm_mon + 1, 2);
  text += date_separator;
  AppendPadded(text, start.tm_mday, 2);
  text += between;
  AppendPadded(text, start.tm_hour, 2);
  text += time_separator;
  AppendPadded(text, start.tm_min, 2);
  text += time_separator;
  AppendPadded(text, start.tm_sec, 2);
  return text;
}

std::string StartText(const std::tm& start) { return TimeText(start, "-", ' ', ":"); }

std::string OutcomeText(const RunSummary& run) {
  if (!run.exit_code) return "still running, or ended without a word";
  std::string text = "exit code " + std::to_string(*run.exit_code);
  return text;
}

// "line 5: '107x' is not a valid integer value", printable and escaped.
std::string StopText(const RunSummary& run) {
  // The result is already escaped, so callers append it as it is; a second pass would turn "&lt;"
  // into "&amp;lt;".
  if (run.error.empty()) return {};
  std::string text;
  if (run.error_line) text = "line " + std::to_string(*run.error_line) + ": ";
  text += PrintableText(run.error);
  return HtmlEscaped(text);
}

}  // namespace

std::string RunStemOfSecond(const std::tm& start) { return TimeText(start, "", '-', ""); }

std::string RunPageName(std::string_view stem) {
  std::string name = "run-";
  name += stem;
  name += ".html";
  return name;
}

std::string PictureFileName(std::string_view stem, int first_line) {
  std::string name(stem);
  name += "-line";
  AppendPadded(name, first_line, 2);
  name += ".png";
  return name;
}

std::string RunPageHtml(const RunSummary& run) {
  std::string page = PageStart("Tunzo run of " + StartText(run.start));
  page += "<p><a href=\"index.html\">All runs</a></p>\n<table>\n<tr><td>Script</td><td class=\"script\">";
  page += HtmlEscaped(PrintableText(run.script));
  page += "</td></tr>\n<tr><td>Outcome</td><td";
  // A run with no exit code yet counts as 0 here, so it is not marked as failed.
  if (run.exit_code.value_or(0) != 0) page += " class=\"failed\"";
  page += '>';
  page += HtmlEscaped(OutcomeText(run));
  page += "</td></tr>\n";
  if (!run.error.empty()) {
    page += "<tr><td>Stopped at</td><td class=\"failed\">";
    page += StopText(run);
    page += "</td></tr>\n";
  }
  page += "</table>\n";
  for (const IndexedPicture& picture : run.pictures) {
    page += "<figure><img src=\"";
    // A bare file name as the source makes the browser look for the picture beside the page.
    page += HtmlEscaped(picture.file_name);
    page += "\" alt=\"";
    page += HtmlEscaped(picture.file_name);
    page += "\"><figcaption>";
    page += HtmlEscaped(picture.record);
    page += "</figcaption></figure>\n";
  }
  page += "</body></html>\n";
  return page;
}

// The row must stay on one line, from kIndexRow to the closing tr tag: IndexHtml reads the old
// index line by line and would drop a row broken in two.
std::string IndexRow(const RunSummary& run) {
  std::string row(kIndexRow);
  row += "<td><a href=\"";
  row += HtmlEscaped(RunPageName(run.stem));
  row += "\">";
  row += StartText(run.start);
  row += "</a></td><td class=\"script\">";
  row += HtmlEscaped(PrintableText(run.script));
  row += "</td><td";
  if (run.exit_code.value_or(0) != 0) row += " class=\"failed\"";
  row += '>';
  row += HtmlEscaped(OutcomeText(run));
  row += "</td><td>";
  row += StopText(run);
  row += "</td><td>";
  row += std::to_string(run.pictures.size());
  row += run.pictures.size() == 1 ? " picture" : " pictures";
  row += "</td></tr>";
  return row;
}

std::string IndexHtml(const std::string& new_row, std::string_view old_index) {
  std::string page = PageStart("Tunzo runs");
  page += "<table>\n<tr><th>Start</th><th>Script</th><th>Outcome</th><th>Stopped at</th><th>Pictures</th></tr>\n";
  page += new_row;
  page += '\n';
  // The new row counts as the first, so with kIndexedRuns at 1000 at most 999 old ones follow; as
  // they stand newest first, the oldest fall off.
  std::size_t rows = 1;
  // Only whole rows this program wrote are carried over; anything else in
  // the old file (an earlier program's page, a row cut at the read limit)
  // is left out.
  while (!old_index.empty() && rows < kIndexedRuns) {
    const std::size_t end = old_index.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = old_index.substr(0, end);
    old_index.remove_prefix(end + 1);
    // The old heading row opens with a plain tr tag and so fails this test, which keeps headings
    // from piling up. The size check stops size() - 5 from wrapping on a short line.
    if (line.substr(0, kIndexRow.size()) == kIndexRow && line.size() >= 5 &&
        line.substr(line.size() - 5) == "</tr>") {
      page += line;
      page += '\n';
      ++rows;
    }
  }
  page += "</table>\n</body></html>\n";
  return page;
}

// Each character is looked at once, so the ampersands of added entities are not escaped again:
// "a<b" gives "a&lt;b".
std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

}  // namespace tunzo
