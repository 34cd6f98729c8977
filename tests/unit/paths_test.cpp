#include "core/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tunzo {
namespace {

// A double-byte code page where 0x81 leads a two-byte character (Shift JIS
// has such characters whose second byte is 0x5C, "\").
bool TestLeadByte(unsigned char byte) { return byte == 0x81; }

TEST(Paths, WhatAPathIsReadFrom) {
  using enum PathAnchor;
  const struct {
    std::string path;
    PathStyle style;
    PathAnchor anchor;
  } cases[] = {
      {"/var/log/t", PathStyle::kPosix, kAbsolute},
      {"//net/x", PathStyle::kPosix, kAbsolute},
      {"t.txt", PathStyle::kPosix, kRelative},
      {"", PathStyle::kPosix, kRelative},
      {"C:\\logs\\t.txt", PathStyle::kPosix, kRelative},  // a file name like any other there
      {"C:\\logs", PathStyle::kWindows, kAbsolute},
      {"c:/logs", PathStyle::kWindows, kAbsolute},
      {"C:\\", PathStyle::kWindows, kAbsolute},
      {"\\\\server\\share\\t", PathStyle::kWindows, kAbsolute},
      {"//server/share", PathStyle::kWindows, kAbsolute},
      {"\\\\?\\C:\\long", PathStyle::kWindows, kAbsolute},
      {"C:t.txt", PathStyle::kWindows, kDriveRelative},  // that drive's own current folder
      {"C:", PathStyle::kWindows, kDriveRelative},
      {"\\logs\\t.txt", PathStyle::kWindows, kRooted},    // the current drive's root
      {"/logs", PathStyle::kWindows, kRooted},
      {"\\", PathStyle::kWindows, kRooted},
      {"logs\\t.txt", PathStyle::kWindows, kRelative},
      {"1:\\x", PathStyle::kWindows, kRelative},  // no drive is named by a digit
      {"", PathStyle::kWindows, kRelative},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(AnchorOf(c.path, c.style), c.anchor);
    EXPECT_EQ(IsAbsolutePath(c.path, c.style), c.anchor == kAbsolute);
  }
}

TEST(Paths, AFolderAndANameJoined) {
  const FolderRules windows{"\\:", TestLeadByte};
  const struct {
    std::string folder;
    FolderRules rules;
    std::string path;
  } cases[] = {
      {"/srv/job", kPosixFolderRules, "/srv/job/TUNZO2.CFG"},
      {"/", kPosixFolderRules, "/TUNZO2.CFG"},
      {"", kPosixFolderRules, "TUNZO2.CFG"},
      {"C:\\Jobs", windows, "C:\\Jobs\\TUNZO2.CFG"},
      {"C:\\", windows, "C:\\TUNZO2.CFG"},
      {"C:", windows, "C:TUNZO2.CFG"},
      {"C:\\x\x81\\", windows, "C:\\x\x81\\\\TUNZO2.CFG"},  // 0x81 0x5C is one character, no separator
      {"C:\\x\x81\\\\", windows, "C:\\x\x81\\\\TUNZO2.CFG"},
      {"C:\\x\x81\x81\\", windows, "C:\\x\x81\x81\\TUNZO2.CFG"},  // 0x81 0x81, then a separator
      {"C:\\x\x81\\", {"\\:"}, "C:\\x\x81\\TUNZO2.CFG"},  // a single-byte code page
      {"/srv/job", {""}, "/srv/jobTUNZO2.CFG"},             // no separator to write
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(JoinedPath(c.folder, "TUNZO2.CFG", c.rules), c.path);
  }
}

TEST(Paths, APathAsAProgramInAFolderReachesIt) {
  const struct {
    std::string directory;
    std::string path;
    PathStyle style;
    std::string reached;
  } cases[] = {
      {"/home/u", "bin/x", PathStyle::kPosix, "/home/u/bin/x"},
      {"/", "x", PathStyle::kPosix, "/x"},
      {"/home/u", "/abs", PathStyle::kPosix, "/abs"},
      {"/home/u/", "x", PathStyle::kPosix, "/home/u/x"},
      {"C:\\job", "shots", PathStyle::kWindows, "C:\\job\\shots"},
      {"C:\\", "shots", PathStyle::kWindows, "C:\\shots"},
      {"C:\\job", "D:\\shots", PathStyle::kWindows, "D:\\shots"},
      {"C:\\job", "\\shots", PathStyle::kWindows, "C:\\shots"},  // rooted: the directory's drive
      {"C:\\job", "/shots", PathStyle::kWindows, "C:/shots"},
      {"\\\\srv\\share\\job", "\\shots", PathStyle::kWindows, "\\shots"},  // no drive to name
      {"C:\\job", "D:shots", PathStyle::kWindows, "D:shots"},  // only the system knows D:'s folder
      {"C:\\job\x81\\", "shots", PathStyle::kWindows, "C:\\job\x81\\\\shots"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory + " " + c.path);
    EXPECT_EQ(AgainstDirectory(c.directory, c.path, c.style, TestLeadByte), c.reached);
  }
}

}  // namespace
}  // namespace tunzo
