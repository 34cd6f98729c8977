/*
 * Checks the reading of text as a 32-bit integer, both from a whole string and from text that
 * arrives in pieces. The accepted and rejected tables fix the grammar for whole strings, and the
 * message table fixes how the raised error quotes its text. The split test then holds the
 * piecewise parser to the whole-string result, and the last test feeds text far longer than the
 * error message may quote.
 */
#include "core/integer_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"

namespace tunzo {
namespace {

struct Accepted {
  std::string text;
  std::int32_t value;
};

TEST(IntegerText, AcceptsEveryForm) {
  // Hexadecimal digits fill a 32-bit pattern and the sign is applied afterwards, modulo 2^32:
  // $FFFFFFFF is -1, so its negation is 1, and -$80000000 comes back to INT32_MIN. Decimal text is
  // range-checked with its sign, so 2147483648 fits only when negative.
  const Accepted cases[] = {
      {"0", 0},
      {"500", 500},
      {"   500", 500},
      {"+7", 7},
      {"-5", -5},
      {"007", 7},  // no octal: a leading 0 is an ordinary digit
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$1F4", 500},
      {"x1f4", 500},
      {"X1F4", 500},
      {"0x1F4", 500},
      {"0X1f4", 500},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},  // the pattern -1, negated
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"$000000000001", 1},  // leading zeros are not significant digits
      {"  -0x7FFFFFFF", -2147483647},
      {std::string("42\0junk", 7), 42},  // the text ends at its first byte 0
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

TEST(IntegerText, RejectsWhatIsNotIntegerText) {
  // Blanks are skipped only at the front, so a trailing blank, a tab or a blank after the sign
  // rejects the text. $100000000 has nine significant digits, one more than 32 bits hold. The last
  // literal is written in two parts because "\05" would be one octal escape.
  const std::string rejected[] = {
      "",           "   ",         "500 ",        "\t500",      "- 5",         "+-5",
      "5-",         "$",           "x",           "0x",         "-$",          "$G",
      "1.5",        "12a",         "2147483648",  "-2147483649", "99999999999", "$100000000",
      "0x1FFFFFFFF", "$-1",        "0 x1",        " +",         std::string("\0" "5", 2),
  };
  for (const std::string& text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseIntegerText(text).has_value());
  }
}

TEST(IntegerText, ErrorNamesTheWholeTextUpToItsNul) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"500 ", "'500 ' is not a valid integer value"},
      {"", "'' is not a valid integer value"},
      {"abc", "'abc' is not a valid integer value"},
      {std::string("1 \0" "2", 4), "'1 ' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    try {
      StrToInt(c.text);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
      EXPECT_STREQ(error.KindName(), "EConvertError");
      EXPECT_NE(error.RaiseAddress(), nullptr);
    }
  }
}

// Fed in pieces, any split gives what the whole text gives: the pieces of a
// script line fall wherever the file's reads happen to end.
TEST(IntegerText, AnySplitParsesAsTheWhole) {
  const std::string texts[] = {
      "   500", "-0x7FFFFFFF", "$FFFFFFFF", "-$FFFFFFFF", "0X1f4", "007",  "-2147483648",
      "2147483648", "0x", "0 x1", "- 5", "500 ", std::string("42\0junk", 7), std::string("\0" "5", 2),
  };
  for (const std::string& text : texts) {
    // The bound is inclusive, so an empty first piece and an empty last piece are both tried. For
    // "42\0junk" a split at 3 delivers "junk" alone, and the parser must remember that the text
    // has already ended.
    for (std::size_t split = 0; split <= text.size(); ++split) {
      SCOPED_TRACE(text + " split at " + std::to_string(split));
      IntegerTextParser parser;
      parser.Feed(std::string_view(text).substr(0, split));
      parser.Feed(std::string_view(text).substr(split));
      EXPECT_EQ(parser.Value(), ParseIntegerText(text));
    }
  }
}

TEST(IntegerText, LongTextTakesBoundedMemoryAndNamesItsBeginning) {
  const std::size_t limit = PiecewiseIntegerText::kNamedTextLimit;
  const std::string megabyte_of_blanks(1 << 20, ' ');

  PiecewiseIntegerText blanks_then_500;
  blanks_then_500.Append(megabyte_of_blanks);
  blanks_then_500.Append(megabyte_of_blanks);
  blanks_then_500.Append("500");
  EXPECT_EQ(blanks_then_500.ToInt(), 500);

  PiecewiseIntegerText many_digits;
  // 40 pieces of 4096 give 163840 digits; the expected message holds only the first
  // kNamedTextLimit of them.
  for (int i = 0; i < 40; ++i) many_digits.Append(std::string(4096, '7'));
  try {
    many_digits.ToInt();
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + std::string(limit, '7') + "' is not a valid integer value");
  }

  PiecewiseIntegerText cut_by_nul;
  cut_by_nul.Append("1 ");
  cut_by_nul.Append(std::string("2\0" "3", 3));
  cut_by_nul.Append("4");
  // The inner handler checks the message and throws again, since EXPECT_THROW must still see the
  // exception leave the block.
  EXPECT_THROW(
      {
        try {
          cut_by_nul.ToInt();
        } catch (const EConvertError& error) {
          EXPECT_EQ(error.Message(), "'1 2' is not a valid integer value");
          throw;
        }
      },
      EConvertError);
}

}  // namespace
}  // namespace tunzo
