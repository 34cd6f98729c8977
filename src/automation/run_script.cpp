// RunScript: one scripted run over the script file.
#include <array>
#include <string>

#include "automation/process_actions.h"
#include "core/integer_text.h"
#include "core/script_reader.h"
#include "ui/Unit1.h"

namespace tunzo {
namespace {

constexpr const char* kScriptFileName = "TUNZO2.CFG";

// The roles of the script's lines, in order; a click takes two lines (X, Y).
enum class Step { kWait, kTitle, kLaunch, kClick };

constexpr std::array kScriptSteps{
    Step::kWait,  Step::kTitle, Step::kLaunch, Step::kWait, Step::kClick, Step::kWait,
    Step::kClick, Step::kWait,  Step::kLaunch, Step::kWait, Step::kClick, Step::kWait,
    Step::kClick,
};

}  // namespace

void TForm1::RunScript() {
  // The file is opened afresh in the current directory, which an earlier
  // launch may have changed; it stays open (readers only) until the run ends.
  ScriptLineReader script(desktop_.OpenScriptFile(kScriptFileName));

  // Each step reads its lines only when it comes, and is carried out before
  // the next line is read.
  for (const Step step : kScriptSteps) {
    switch (step) {
      case Step::kWait:
        Wait(desktop_, StrToInt(script.ReadLine()));
        break;
      case Step::kTitle:
        script.ReadLine();  // the title of a window: read and passed over
        break;
      case Step::kLaunch:
        Launch(desktop_, script.ReadLine());
        break;
      case Step::kClick: {
        const std::string x_text = script.ReadLine();
        const std::string y_text = script.ReadLine();
        // Y is converted before X, so with both bad the error names Y's text.
        const std::int32_t y = StrToInt(y_text);
        const std::int32_t x = StrToInt(x_text);
        MoveCursor(x, y);
        LeftClick();
        break;
      }
    }
  }
}

}  // namespace tunzo
