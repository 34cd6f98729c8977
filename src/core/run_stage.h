// Where the program has got to, kept for the one report that cannot come from
// the code that is running: the one written when the display goes away under
// it, from a handler that knows nothing else. One thread sets and reads it.
#pragma once

#include <string>
#include <string_view>

namespace tunzo {

// Makes stage the current one: a phrase that completes "... went away",
// such as "while the window was shown".
void SetStage(std::string stage);
const std::string& CurrentStage();

// Sets a stage for its own lifetime, then restores the one before.
class StageScope {
 public:
  StageScope();
  ~StageScope();
  StageScope(const StageScope&) = delete;
  StageScope& operator=(const StageScope&) = delete;

 private:
  std::string previous_;
};

// "at line 4 of TUNZO2.CFG (a wait)", "at lines 5 and 6 of ... (a click)".
std::string ScriptStepStage(std::string_view file_name, int first_line, int last_line, std::string_view step);

// What the program writes to standard error, and nothing else, when the
// connection to its display breaks:
//   tunzo: the X display ":5" went away at line 4 of TUNZO2.CFG (a wait).
std::string DisplayLostReport(std::string_view display_name);

}  // namespace tunzo
