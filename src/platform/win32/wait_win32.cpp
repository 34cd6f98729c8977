#include "platform/win32/wait_win32.h"

namespace tunzo::win32 {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Looked up at run time: CreateWaitableTimerExW is missing from the oldest
// Windows the program still starts on, and an import would stop it loading.
HANDLE CreateHighResolutionTimer() {
  using CreateTimerEx = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return nullptr;
  const auto create = reinterpret_cast<CreateTimerEx>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "CreateWaitableTimerExW")));
  if (create == nullptr) return nullptr;
  // Windows before 10 1803 refuses the flag (ERROR_INVALID_PARAMETER).
  return create(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
}

}  // namespace

PreciseWait::PreciseWait() : timer_(CreateHighResolutionTimer()) {}

void PreciseWait::Wait(std::int32_t milliseconds) {
  if (timer_) {
    // A negative due time is relative, in 100-nanosecond units.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(milliseconds) * 10'000;
    if (::SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, FALSE) &&
        ::WaitForSingleObject(timer_.Get(), INFINITE) == WAIT_OBJECT_0) {
      return;
    }
  }
  ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace tunzo::win32
