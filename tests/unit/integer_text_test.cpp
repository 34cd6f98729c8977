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
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
      EXPECT_STREQ(error.KindName(), "EConvertError");
      EXPECT_NE(error.RaiseAddress(), nullptr);
    }
  }
}

}  // namespace
}  // namespace tunzo
