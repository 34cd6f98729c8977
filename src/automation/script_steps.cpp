#include "automation/script_steps.h"

namespace tunzo {
namespace {

// Enough ordinals for the most steps of one kind (six waits).
constexpr std::array<std::string_view, 6> kOrdinals{"first", "second", "third", "fourth", "fifth", "sixth"};

// The ordinal of a step among the steps of its kind: "first", "second", ...
std::string OrdinalOf(const StepAtLine& at) {
  std::size_t same_kind_before = 0;
  int first = 1;
  for (const Step step : kScriptSteps) {
    if (first == at.first_line) break;
    if (step == at.step) ++same_kind_before;
    first += LinesOf(step);
  }
  return std::string(kOrdinals.at(same_kind_before));
}

}  // namespace

std::string LineRole(int line) {
  const std::optional<StepAtLine> at = StepReadingLine(line);
  if (!at) return {};
  const std::string ordinal = OrdinalOf(*at);
  switch (at->step) {
    case Step::kWait: return "the " + ordinal + " delay";
    case Step::kTitle: return "the window title";
    case Step::kLaunch: return "command line of the " + ordinal + " program";
    case Step::kClick: return (line == at->first_line ? "X of the " : "Y of the ") + ordinal + " click";
  }
  return {};
}

std::string StepRole(int line) {
  const std::optional<StepAtLine> at = StepReadingLine(line);
  if (!at) return {};
  const std::string ordinal = OrdinalOf(*at);
  switch (at->step) {
    case Step::kWait: return "the " + ordinal + " delay";
    case Step::kTitle: return "the window title";
    case Step::kLaunch: return "the " + ordinal + " program";
    case Step::kClick: return "the " + ordinal + " click";
  }
  return {};
}

}  // namespace tunzo
