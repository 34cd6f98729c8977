/*
 * Splits the command line, asks foresee about the arguments and turns its answer into a report
 * with either a reason or none.
 */
#include "check/posix_program_report.h"

#include "core/command_line.h"
#include "core/start_failure.h"

namespace tunzo {

ProgramReport PosixProgramReport(
    const std::string& command_line,
    const std::function<PosixStartForecast(const std::vector<std::string>& arguments)>& foresee) {
  ProgramReport report;
  report.arguments = SplitCommandLine(command_line);
  // front() below needs at least one argument, so blanks must leave here.
  if (report.arguments.empty()) {
    report.result = ProgramReport::Result::kNothingToStart;
    return report;
  }
  report.program = report.arguments.front();
  const PosixStartForecast forecast = foresee(report.arguments);
  // Copied before the error is looked at, so a report of kCannotStart also carries the forecast's
  // path.
  report.path = forecast.path;
  if (forecast.error == 0) {
    report.result = ProgramReport::Result::kStarts;
  } else {
    report.result = ProgramReport::Result::kCannotStart;
    report.reason = PosixStartReason(forecast.error);
  }
  return report;
}

}  // namespace tunzo
