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
  // A 64-bit program's offsets may need more than eight digits: none is lost.
  if constexpr (sizeof(std::uintptr_t) > 4) {
    EXPECT_EQ(UnattendedReport("E", "m", static_cast<std::uintptr_t>(0xAB12345678), "x").substr(0, 37),
              "Exception E in module m at AB12345678");
  }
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

// A double-byte code page in the manner of CP932: 0x81 to 0x9F lead a
// two-byte character whose second byte may be "\\" (0x5C) or a letter; the
// system lowers single-byte letters only.
std::size_t DoubleByteLength(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  return first >= 0x81 && first <= 0x9F && text.size() >= 2 ? 2 : 1;
}
std::string DoubleByteLower(std::string_view text) {
  std::string lower(text);
  for (std::size_t i = 0; i < lower.size(); i += DoubleByteLength(std::string_view(lower).substr(i))) {
    if (lower[i] >= 'A' && lower[i] <= 'Z') lower[i] = static_cast<char>(lower[i] + 32);
  }
  return lower;
}

TEST(Reports, FileNameAndTitleKeepDoubleByteCharactersWhole) {
  const TextRules rules{DoubleByteLength, DoubleByteLower};
  // "\x83\x5C" is one character (katakana "so"), not a folder's end.
  EXPECT_EQ(FileNameOf("C:\\Tools\\\x83\x5C\x83\x74\x83\x67.exe", rules), "\x83\x5C\x83\x74\x83\x67.exe");
  EXPECT_EQ(FileNameOf("C:\\\x83\x5C\\T.EXE", rules), "T.EXE");
  EXPECT_EQ(ApplicationTitle("\x83\x41" "BC.EXE", rules), "\x83\x41" "bc");       // first character whole
  EXPECT_EQ(ApplicationTitle("A\x83\x41\x83Z.EXE", rules), "A\x83\x41\x83Z");  // trail bytes not lowered
}

TEST(Reports, TitleLowerCasesAsTheSystemSays) {
  // The system's rule, here one that knows a Latin-1 capital (0xDC, U-umlaut).
  const TextRules rules{nullptr, [](std::string_view text) {
                          std::string lower(text);
                          for (char& c : lower) c = c == '\xDC' ? '\xFC' : (c >= 'A' && c <= 'Z' ? c + 32 : c);
                          return lower;
                        }};
  EXPECT_EQ(ApplicationTitle("T\xDCNZO.EXE", rules), "T\xFCnzo");
  EXPECT_EQ(ApplicationTitle("\xDC" "NZO.EXE", rules), "\xDC" "nzo");  // the first character stays as it is
  EXPECT_EQ(ApplicationTitle("T\xDCNZO.EXE"), "T\xDCnzo");       // no rules: ASCII letters only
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
