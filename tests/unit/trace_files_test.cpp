#include <gtest/gtest.h>

#include "fakes.h"
#include "app/run_modes.h"
#include "output_files_fake.h"
#include "trace/run_pages.h"
#include "trace/shots_folder.h"
#include "trace/trace_file.h"
#include "trace/trace_setup.h"

namespace tunzo {
namespace {

using Entry = FakeOutputFiles::Entry;

TEST(TraceFileTest, AFullFileIsMovedAsideAtStartAndANewOneBegun) {
  struct Case {
    std::uint64_t size;
    bool moved;
  };
  for (const Case c : {Case{kTraceFileRotateBytes - 1, false}, Case{kTraceFileRotateBytes, true}}) {
    FakeOutputFiles files;
    files.entries["/j/trace.log"] = {Entry::kFile, std::string(c.size, 'x')};
    files.entries["/j/trace.log.1"] = {Entry::kFile, "the older one"};
    const AppendedFile file = OpenTraceFile(files, "/j/trace.log");
    ASSERT_NE(file.sink, nullptr) << c.size;
    file.sink->WriteLine("trace 0.000 start");
    if (c.moved) {
      EXPECT_EQ(files.entries["/j/trace.log.1"].bytes.size(), c.size);
      EXPECT_EQ(files.entries["/j/trace.log"].bytes, "trace 0.000 start\n");
    } else {
      EXPECT_EQ(files.entries["/j/trace.log.1"].bytes, "the older one");
      EXPECT_EQ(files.entries["/j/trace.log"].bytes.size(), c.size + 18);
    }
  }
}

TEST(TraceFileTest, ALinkOrSpecialFileAtTheNameIsRefusedWithItsReason) {
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
  FakeOutputFiles files;
  files.entries["/tmp/link"] = {Entry::kLink, "/root/.bashrc"};
  files.entries["/tmp/fifo"] = {Entry::kFifo, {}};
  for (const auto& [path, why] : {std::pair{"/tmp/link", "a symbolic link"}, {"/tmp/fifo", "not a regular file"}}) {
    shell.standard_error.clear();
    shell.environment["TUNZO_TRACE"] = path;
    EXPECT_EQ(StartTrace(shell, desktop, PathStyle::kPosix, files, nullptr, [] { return RunFacts{}; }), nullptr);
    EXPECT_EQ(shell.standard_error, std::string("tunzo: TUNZO_TRACE: cannot write to ") + path + " (" + why +
                                        "); the run goes on without a trace\n");
  }
  EXPECT_EQ(files.entries["/tmp/link"].bytes, "/root/.bashrc");
}

TEST(ShotsFolderTest, OnlyTheLastFolderIsMadeAndAFolderThatCannotBeUsedIsNamedWithWhy) {
  struct Case {
    const char* name;
    std::string folder;
    bool writable;
    std::optional<std::string> said;
  };
  const Case cases[] = {
      {"present", "/home/u", true, std::nullopt},
      {"missing", "/home/u/shots", true, std::nullopt},
      {"parent missing", "/home/u/a/shots", true,
       "cannot make the folder /home/u/a/shots: the folder it would be in, /home/u/a, does not exist"},
      {"a file", "/home/u/file", true, "/home/u/file is not a folder"},
      {"cannot make", "/home/u/shots", false, "cannot make the folder /home/u/shots: Permission denied"},
      {"cannot write", "/home/u", false, "cannot write to /home/u: Permission denied"},
  };
  for (const Case& c : cases) {
    FakeOutputFiles files;
    files.entries["/home"] = {Entry::kFolder, {}};
    files.entries["/home/u"] = {Entry::kFolder, {}};
    files.entries["/home/u/file"] = {};
    files.writable = c.writable;
    ShotsFolder folder(files, c.folder, kPosixFolderRules);
    EXPECT_EQ(folder.Prepare(), c.said) << c.name;
    if (!c.said) {
      EXPECT_EQ(files.KindOf(c.folder), PathKind::kFolder) << c.name;
      EXPECT_EQ(files.entries.size(), c.folder == "/home/u" ? 3u : 4u) << c.name << ": the probe is gone";
    }
  }
}

std::tm Night(int hour) {
  std::tm start{};
  start.tm_year = 2026 - 1900, start.tm_mon = 11, start.tm_mday = 16, start.tm_hour = hour;
  return start;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(RunPagesTest, NamesOfARunSortByLineAndDoNotMeetAnEarlierRunOfTheSameSecond) {
  EXPECT_EQ(PictureFileName("20261216-020000", 5), "20261216-020000-line05.png");
  EXPECT_EQ(RunStem(Night(2), [](const std::string&) { return false; }), "20261216-020000");
  EXPECT_EQ(RunStem(Night(2), [](const std::string& stem) { return stem.size() == 15 || stem.back() == '2'; }),
            "20261216-020000_3");
}

TEST(RunPagesTest, TheIndexPutsTheNewRunFirstAndKeepsOnlyWholeRowsUpToItsBound) {
  RunSummary run;
  run.stem = "20261216-020000";
  run.start = Night(2);
  run.script = "/srv/<job>/TUNZO2.CFG";
  run.exit_code = 1;
  run.error = "'107x' is not a valid integer value";
  run.error_line = 5;
  const std::string row = IndexRow(run);
  EXPECT_EQ(row.find('\n'), std::string::npos);
  EXPECT_NE(row.find("<a href=\"run-20261216-020000.html\">2026-12-16 02:00:00</a>"), std::string::npos);
  EXPECT_NE(row.find("/srv/&lt;job&gt;/TUNZO2.CFG"), std::string::npos);
  EXPECT_NE(row.find("exit code 1"), std::string::npos);
  EXPECT_NE(row.find("line 5: &#39;107x&#39; is not a valid integer value"), std::string::npos);

  const std::string older = std::string(kIndexRow) + "<td>older</td></tr>";
  const std::string old_index = "<html>\n" + older + "\n<tr class=\"run\"><td>cut at the read limit";
  const std::string index = IndexHtml(row, old_index);
  EXPECT_LT(index.find(row), index.find(older));
  EXPECT_EQ(Count(index, std::string(kIndexRow)), 2u);

  std::string full;
  for (std::size_t i = 0; i < kIndexedRuns; ++i) full += older + "\n";
  EXPECT_EQ(Count(IndexHtml(row, full), std::string(kIndexRow)), kIndexedRuns);
}

// Pictures of one colour, encoded as their size.
class FakePictures : public ScreenPictures {
 public:
  std::optional<Picture> ReadArea(const ScreenArea& area) override {
    return Picture{area.width, area.height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(area.width * area.height * 3), 7)};
  }
  std::optional<std::string> EncodePng(const Picture& picture) override {
    return "PNG " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  }
};

TEST(ShotsFolderTest, EachRunGetsAPageWithItsPicturesTheRefusedClicksTooAndARowInTheIndex) {
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
  FakeOutputFiles files;
  FakePictures pictures;
  files.entries["/srv"] = {Entry::kFolder, {}};
  // A link planted at the index's name is replaced, not written through.
  files.entries["/srv/shots"] = {Entry::kFolder, {}};
  files.entries["/srv/shots/index.html"] = {Entry::kLink, "/etc/passwd"};
  shell.environment["TUNZO_SHOTS"] = "/srv/shots";
  const auto facts = [] { return RunFacts{"0.1.0", ":7", {0, 0, 1280, 1024}}; };
  const auto run = [&](int refused_down) {
    desktop.refused_inputs.clear();
    if (refused_down != 0) desktop.refused_inputs["down"] = refused_down;
    desktop.script = "0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n";
    const auto trace = StartTrace(shell, desktop, PathStyle::kPosix, files, &pictures, facts);
    EXPECT_NE(trace, nullptr);
    return RunApplication(shell, desktop, {"/O"}, &trace->observer());
  };
  EXPECT_EQ(run(0), 0);
  EXPECT_EQ(run(4 + 2), 1);  // the second run's second press is refused
  EXPECT_EQ(shell.standard_error.find("TUNZO_SHOTS"), std::string::npos) << shell.standard_error;

  std::vector<std::string> pages, pngs;
  for (const auto& [path, entry] : files.entries) {
    if (path.find("/srv/shots/run-") == 0) pages.push_back(path);
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png") pngs.push_back(path);
    EXPECT_EQ(path.find("/srv/shots/."), std::string::npos) << "left behind: " << path;
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pngs.size(), 6u);
  // Two runs of one second have names apart: the second page is the failed run's.
  if (files.entries[pages[1]].bytes.find("exit code 1") == std::string::npos) std::swap(pages[0], pages[1]);
  const std::string& second_page = files.entries[pages[1]].bytes;
  EXPECT_EQ(Count(second_page, "<img src="), 2u);
  EXPECT_NE(second_page.find("click lines=8-9 client=(3,4) screen=(440,191) refused=1"), std::string::npos);
  EXPECT_NE(second_page.find("exit code 1"), std::string::npos);
  EXPECT_NE(second_page.find("script\">/srv/job/TUNZO2.CFG<"), std::string::npos);

  const Entry& index = files.entries["/srv/shots/index.html"];
  EXPECT_EQ(index.kind, Entry::kFile);
  EXPECT_EQ(Count(index.bytes, std::string(kIndexRow)), 2u);
  const std::string second_row = pages[1].substr(std::string("/srv/shots/").size());
  EXPECT_LT(index.bytes.find(second_row), index.bytes.find(pages[0].substr(11))) << "newest first";
  EXPECT_EQ(files.entries.count("/etc/passwd"), 0u);
}

}  // namespace
}  // namespace tunzo
