#include "trace/run_pages.h"

#include <cstdio>

#include "core/printable_text.h"

namespace tunzo {
namespace {

constexpr std::string_view kPageStyle =
    "<style>body{font-family:sans-serif}figure{margin:1em 0}"
    "figcaption,td.script{font-family:monospace;white-space:pre-wrap}"
    "td{padding:0 1em 0 0;vertical-align:top}.failed{color:#a00}</style>";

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

std::string StartText(const std::tm& start) {
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", start.tm_year + 1900, start.tm_mon + 1,
                start.tm_mday, start.tm_hour, start.tm_min, start.tm_sec);
  return text;
}

std::string OutcomeText(const RunSummary& run) {
  if (!run.exit_code) return "still running, or ended without a word";
  std::string text = "exit code " + std::to_string(*run.exit_code);
  return text;
}

// "line 5: '107x' is not a valid integer value", printable and escaped.
std::string StopText(const RunSummary& run) {
  if (run.error.empty()) return {};
  std::string text;
  if (run.error_line) text = "line " + std::to_string(*run.error_line) + ": ";
  text += PrintableText(run.error);
  return HtmlEscaped(text);
}

}  // namespace

std::string RunStemOfSecond(const std::tm& start) {
  char stem[96];
  std::snprintf(stem, sizeof stem, "%04d%02d%02d-%02d%02d%02d", start.tm_year + 1900, start.tm_mon + 1,
                start.tm_mday, start.tm_hour, start.tm_min, start.tm_sec);
  return stem;
}

std::string RunPageName(std::string_view stem) {
  std::string name = "run-";
  name += stem;
  name += ".html";
  return name;
}

std::string PictureFileName(std::string_view stem, int first_line) {
  char line[16];
  std::snprintf(line, sizeof line, "-line%02d.png", first_line);
  std::string name(stem);
  name += line;
  return name;
}

std::string RunPageHtml(const RunSummary& run) {
  std::string page = PageStart("Tunzo run of " + StartText(run.start));
  page += "<p><a href=\"index.html\">All runs</a></p>\n<table>\n<tr><td>Script</td><td class=\"script\">";
  page += HtmlEscaped(PrintableText(run.script));
  page += "</td></tr>\n<tr><td>Outcome</td><td";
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
  std::size_t rows = 1;
  // Only whole rows this program wrote are carried over; anything else in
  // the old file (an earlier program's page, a row cut at the read limit)
  // is left out.
  while (!old_index.empty() && rows < kIndexedRuns) {
    const std::size_t end = old_index.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = old_index.substr(0, end);
    old_index.remove_prefix(end + 1);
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
