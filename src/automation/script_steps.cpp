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

// "the first delay"; the window title, the one step of its kind, has no ordinal.
std::string Named(const StepAtLine& at, std::string_view role) {
  std::string named = "the ";
  if (at.step != Step::kTitle) named.append(OrdinalOf(at)).append(" ");
  return named.append(role);
}

}  // namespace

std::string LineRole(int line) {
  const std::optional<StepAtLine> at = StepReadingLine(line);
  if (!at) return {};
  const StepNames& names = NamesOf(at->step);
  return std::string(names.line_of.at(static_cast<std::size_t>(line - at->first_line))) + Named(*at, names.role);
}

std::string StepRole(int line) {
  const std::optional<StepAtLine> at = StepReadingLine(line);
  if (!at) return {};
  return Named(*at, NamesOf(at->step).role);
}

}  // namespace tunzo
