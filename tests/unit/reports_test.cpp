#include "core/reports.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/posix_io_codes.h"

#include <cerrno>

namespace tunzo {
namespace {

TEST(Reports, UnattendedReportText) {
  EXPECT_EQ(UnattendedReport("EInOutError", "tunzo", 0x1A2B, "File not found"),
            "Exception EInOutError in module tunzo at 00001A2B.\r\nFile not found.\r\n");
  EXPECT_EQ(UnattendedReport("EConvertError", "Tunzo.exe", 0xDEADBEEF, "ends here."),
            "Exception EConvertError in module Tunzo.exe at DEADBEEF.\r\nends here.\r\n");
  EXPECT_EQ(UnattendedReport("E", "m", 0, ""), "Exception E in module m at 00000000.\r\n\r\n");
}

TEST(Reports, UnattendedReportIsCutAfter1023Characters) {
  const std::string message = "'" + std::string(2000, '7') + "' is not a valid integer value";
  const std::string text = UnattendedReport("EConvertError", "tunzo", 0x10, message);
  ASSERT_EQ(text.size(), 1023u);
  EXPECT_EQ(text.substr(0, 52), "Exception EConvertError in module tunzo at 00000010.");
  EXPECT_EQ(text.back(), '7');
  // Exactly at the limit nothing is cut.
  const std::string head = "Exception E in module m at 00000000.\r\n";
  const std::string fits(1023 - head.size() - 3, 'a');
  const std::string whole = UnattendedReport("E", "m", 0, fits);
  EXPECT_EQ(whole, head + fits + ".\r\n");
  EXPECT_EQ(whole.size(), 1023u);
}

TEST(Reports, FullStopRule) {
  EXPECT_EQ(WithFullStop("'abc' is not a valid integer value"), "'abc' is not a valid integer value.");
  EXPECT_EQ(WithFullStop("Done."), "Done.");
  EXPECT_EQ(WithFullStop(""), "");
}

TEST(Reports, ApplicationTitle) {
  EXPECT_EQ(ApplicationTitle("tunzo"), "tunzo");
  EXPECT_EQ(ApplicationTitle("Tunzo.exe"), "Tunzo");
  EXPECT_EQ(ApplicationTitle("TUNZO.EXE"), "Tunzo");
  EXPECT_EQ(ApplicationTitle("my.tool.v2"), "my");
  EXPECT_EQ(ApplicationTitle(".hidden"), "");
  EXPECT_EQ(FileNameOf("/usr/bin/tunzo"), "tunzo");
  EXPECT_EQ(FileNameOf("C:\\Tools\\TUNZO.EXE"), "TUNZO.EXE");
  EXPECT_EQ(FileNameOf("tunzo"), "tunzo");
}

TEST(Reports, InOutMessagesAndPosixCodes) {
  const struct {
    int error_number;
    const char* message;
  } cases[] = {
      {ENOENT, "File not found"},        {ENOTDIR, "File not found"},
      {ENAMETOOLONG, "Invalid filename"}, {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},   {EACCES, "File access denied"},
      {EPERM, "File access denied"},     {EISDIR, "File access denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(IoFailureFromErrno(c.error_number).message, c.message);
  // errno values that share a number with a code of their own keep "I/O error N"
  // (EIO is 5 on Linux, where 5 would otherwise read "File access denied").
  for (int error_number : {EIO, EINTR, ESRCH, EAGAIN}) {
    EXPECT_EQ(IoFailureFromErrno(error_number).message, "I/O error " + std::to_string(error_number));
    EXPECT_EQ(IoFailureFromErrno(error_number).code, error_number);
  }
  EXPECT_EQ(InOutErrorMessage(kSharingViolationCode), "I/O error 32");
  EXPECT_EQ(InOutErrorMessage(100), "Read beyond end of file");
  EXPECT_EQ(InOutErrorMessage(101), "Disk full");
  EXPECT_EQ(InOutErrorMessage(106), "Invalid numeric input");
}

}  // namespace
}  // namespace tunzo
