#include "platform/win32/event_log_win32.h"

#include "platform/win32/handles_win32.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

constexpr char kEventSource[] = "Tunzo";
constexpr DWORD kReportEventId = 1;

}  // namespace

void ReportErrorEvent(const std::string& text) {
  const UniqueEventSource source(::RegisterEventSourceA(nullptr, kEventSource));
  if (!source) return;
  const char* strings[] = {text.c_str()};
  ::ReportEventA(source.Get(), EVENTLOG_ERROR_TYPE, 0, kReportEventId, nullptr, 1, 0, strings, nullptr);
}

}  // namespace tunzo::win32
