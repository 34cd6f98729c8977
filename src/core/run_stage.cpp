#include "core/run_stage.h"

#include <utility>

namespace tunzo {
namespace {

std::string& Stage() {
  static std::string stage = "while starting up";
  return stage;
}

}  // namespace

void SetStage(std::string stage) { Stage() = std::move(stage); }

const std::string& CurrentStage() { return Stage(); }

StageScope::StageScope() : previous_(Stage()) {}

StageScope::~StageScope() { Stage() = std::move(previous_); }

std::string ScriptStepStage(std::string_view file_name, int first_line, int last_line, std::string_view step) {
  std::string stage = first_line == last_line
                          ? "at line " + std::to_string(first_line)
                          : "at lines " + std::to_string(first_line) + " and " + std::to_string(last_line);
  stage.append(" of ").append(file_name).append(" (").append(step).append(")");
  return stage;
}

std::string DisplayLostReport(std::string_view display_name) {
  std::string report = "tunzo: the X display \"";
  report.append(display_name).append("\" went away ").append(Stage()).append(".\n");
  return report;
}

}  // namespace tunzo
