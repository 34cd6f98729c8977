#include "platform/win32/process_output_win32.h"

#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {
namespace {

constexpr DWORD kPollMs = 50;

// What the pipe holds now, without waiting for more.
void Drain(HANDLE read_end, std::string& output) {
  DWORD available = 0;
  while (::PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    char buffer[4096];
    DWORD got = 0;
    if (!::ReadFile(read_end, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) ||
        got == 0) {
      return;
    }
    output.append(buffer, got);
  }
}

}  // namespace

std::optional<unsigned long> RunCollectingOutput(std::string command_line, std::string& output) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_handle = nullptr, write_handle = nullptr;
  if (!::CreatePipe(&read_handle, &write_handle, &inherit, 0)) return std::nullopt;
  const UniqueKernelObject read_end(read_handle);
  UniqueKernelObject write_end(write_handle);
  ::SetHandleInformation(read_end.Get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end.Get();
  startup.hStdError = write_end.Get();
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
  write_end.Reset();
  if (!started) return std::nullopt;
  const UniqueKernelObject thread(process.hThread);
  const UniqueKernelObject child(process.hProcess);
  while (::WaitForSingleObject(child.Get(), kPollMs) == WAIT_TIMEOUT) Drain(read_end.Get(), output);
  Drain(read_end.Get(), output);
  DWORD code = 1;
  ::GetExitCodeProcess(child.Get(), &code);
  return code;
}

}  // namespace tunzo::win32
