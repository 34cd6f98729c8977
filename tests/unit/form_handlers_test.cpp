#include <gtest/gtest.h>

#include "fakes.h"
#include "ui/Unit1.h"

namespace tunzo {
namespace {

// Client (0, 0) is screen (437, 187) in the fake window.
class FormHandlersTest : public ::testing::Test {
 protected:
  CallLog log;
  RecordingDesktop desktop{log};
  FakeWindow window{log};
  TForm1 form{desktop, window};

  std::string ClickAndReport(std::string_view control) {
    try {
      form.Click(control);
    } catch (const Exception& error) {
      return error.Message();
    }
    return "";
  }
};

TEST_F(FormHandlersTest, NudgesWrapAndThePointerFollows) {
  const struct {
    const char* control;
    const char* field;
    const char* before;
    const char* after;
    const char* move;  // the screen point the pointer goes to
  } cases[] = {
      {"Button2", "Edit1", "300", "310", "move 747,587"},
      {"Button1", "Edit1", " 12", "2", "move 439,587"},
      {"Button2", "Edit1", "$10", "26", "move 463,587"},
      {"Button1", "Edit1", "-5", "-15", "move 422,587"},
      {"Button2", "Edit1", "2147483647", "-2147483639", "move -2147483202,587"},
      {"Button1", "Edit1", "-2147483648", "2147483638", "move -2147483221,587"},  // 2147484075 wrapped
      {"Button3", "Edit2", "400", "410", "move 737,597"},
      {"Button4", "Edit2", "400", "390", "move 737,577"},
      {"Button4", "Edit2", "0x0A", "0", "move 737,187"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.before);
    window.texts = {{"Edit1", "300"}, {"Edit2", "400"}};
    window.texts[c.field] = c.before;
    log.clear();
    EXPECT_EQ(ClickAndReport(c.control), "");
    EXPECT_EQ(window.texts[c.field], c.after);
    EXPECT_EQ(log, (CallLog{c.move, "hide cursor", "show cursor"}));
  }
  EXPECT_EQ(desktop.cursor_display_count, 0);
}

TEST_F(FormHandlersTest, MoveAndClickButtons) {
  form.BitBtn2Click();
  form.BitBtn3Click();
  EXPECT_EQ(log, (CallLog{"move 737,587", "hide cursor", "show cursor",  //
                          "move 737,587", "down", "up", "hide cursor", "show cursor"}));
}

TEST_F(FormHandlersTest, WhatWasDoneBeforeAnErrorStaysDone) {
  window.texts = {{"Edit1", "300"}, {"Edit2", "abc"}};
  EXPECT_EQ(ClickAndReport("Button1"), "'abc' is not a valid integer value");
  EXPECT_EQ(window.texts["Edit1"], "290");  // nudged before Y failed
  EXPECT_TRUE(log.empty());                 // the pointer did not move

  window.texts = {{"Edit1", "abc"}, {"Edit2", "400"}};
  EXPECT_EQ(ClickAndReport("Button1"), "'abc' is not a valid integer value");
  EXPECT_EQ(window.texts["Edit1"], "abc");

  window.texts = {{"Edit1", "bad x"}, {"Edit2", "bad y"}};
  EXPECT_EQ(ClickAndReport("BitBtn2"), "'bad y' is not a valid integer value");
  window.texts = {{"Edit1", ""}, {"Edit2", "1"}};
  EXPECT_EQ(ClickAndReport("BitBtn3"), "'' is not a valid integer value");
  EXPECT_TRUE(log.empty());
}

TEST_F(FormHandlersTest, RightTunzoButtonPerformsTheScript) {
  EXPECT_EQ(ClickAndReport("BitBtn1"), "File not found");
  EXPECT_EQ(log, CallLog{"open TUNZO2.CFG"});
  log.clear();
  form.Click("Edit1");  // fields have no click handler
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tunzo
