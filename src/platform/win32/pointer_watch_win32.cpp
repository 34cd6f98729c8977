#include "platform/win32/pointer_watch_win32.h"

#include <atomic>
#include <deque>

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

constexpr UINT kLookEveryMs = 50;

// Written by the watching thread, read by the console's control thread.
std::atomic<DWORD> g_watching_thread{0};

BOOL WINAPI OnConsoleControl(DWORD) {
  // Runs on a thread of its own: the watching thread's loop is told to end.
  // Once the watch has ended there is no loop to tell, and the control
  // event ends the process as it would without the watch.
  const DWORD thread = g_watching_thread.load();
  if (thread == 0) return FALSE;
  ::PostThreadMessageA(thread, WM_QUIT, 0, 0);
  return TRUE;
}

class PointerWatchWin32 : public PointerWatch {
 public:
  PointerWatchWin32(bool clicks, HHOOK hook, HHOOK keys) : clicks_(clicks), hook_(hook), keys_(keys) {
    active_ = this;
    timer_ = ::SetTimer(nullptr, 0, kLookEveryMs, nullptr);
  }
  ~PointerWatchWin32() override {
    ::SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
    g_watching_thread.store(0);
    if (timer_ != 0) ::KillTimer(nullptr, timer_);
    ::UnhookWindowsHookEx(hook_);
    if (keys_ != nullptr) ::UnhookWindowsHookEx(keys_);
    active_ = nullptr;
  }

  std::optional<PointerEvent> Next() override {
    if (first_) {
      first_ = false;
      return Moved(Where());
    }
    while (queue_.empty()) {
      MSG message;
      if (::GetMessageA(&message, nullptr, 0, 0) <= 0) return std::nullopt;
      // A pointer placed by a program makes no hook call: look for it.
      if (message.message == WM_TIMER) {
        if (const ScreenPoint now = Where(); !(now == last_)) queue_.push_back({PointerEvent::Kind::kMoved, now});
        continue;
      }
      ::DispatchMessageA(&message);
    }
    const PointerEvent event = queue_.front();
    queue_.pop_front();
    if (event.kind == PointerEvent::Kind::kMoved) last_ = event.screen;
    return event;
  }

  static LRESULT CALLBACK OnMouse(int code, WPARAM kind, LPARAM data) {
    if (code == HC_ACTION && active_ != nullptr) {
      const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
      const ScreenPoint where{mouse->pt.x, mouse->pt.y};
      if (kind == WM_MOUSEMOVE) active_->queue_.push_back({PointerEvent::Kind::kMoved, where});
      if (kind == WM_LBUTTONDOWN && active_->clicks_) active_->queue_.push_back({PointerEvent::Kind::kLeftPress, where});
    }
    return ::CallNextHookEx(nullptr, code, kind, data);  // never swallowed
  }

  static LRESULT CALLBACK OnKey(int code, WPARAM kind, LPARAM data) {
    if (code == HC_ACTION && active_ != nullptr && (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN)) {
      const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
      if (key->vkCode == VK_ESCAPE) active_->queue_.push_back({PointerEvent::Kind::kEscape, Where()});
      if (key->vkCode == VK_RETURN) {
        // Kept from the focused window: a dialog there would take it for
        // its default button.
        active_->queue_.push_back({PointerEvent::Kind::kEnter, Where()});
        return 1;
      }
    }
    return ::CallNextHookEx(nullptr, code, kind, data);
  }

 private:
  PointerEvent Moved(ScreenPoint where) {
    last_ = where;
    return {PointerEvent::Kind::kMoved, where};
  }
  static ScreenPoint Where() {
    POINT point{0, 0};
    ::GetCursorPos(&point);
    return {point.x, point.y};
  }

  static inline PointerWatchWin32* active_ = nullptr;
  bool clicks_;
  HHOOK hook_;
  HHOOK keys_;  // null when the Escape and Enter keys are not watched
  UINT_PTR timer_ = 0;
  bool first_ = true;
  ScreenPoint last_;
  std::deque<PointerEvent> queue_;
};

}  // namespace

std::unique_ptr<PointerWatch> WatchPointerWin32(bool clicks, std::string& why_not, bool escape) {
  const HHOOK hook = ::SetWindowsHookExA(WH_MOUSE_LL, &PointerWatchWin32::OnMouse, ::GetModuleHandleA(nullptr), 0);
  if (hook == nullptr) {
    why_not = "cannot watch the mouse (error " + std::to_string(::GetLastError()) + ")";
    return nullptr;
  }
  HHOOK keys = nullptr;
  if (escape) {
    keys = ::SetWindowsHookExA(WH_KEYBOARD_LL, &PointerWatchWin32::OnKey, ::GetModuleHandleA(nullptr), 0);
    if (keys == nullptr) {
      why_not = "cannot watch the Escape key (error " + std::to_string(::GetLastError()) + ")";
      ::UnhookWindowsHookEx(hook);
      return nullptr;
    }
  }
  g_watching_thread.store(::GetCurrentThreadId());
  ::SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
  return std::make_unique<PointerWatchWin32>(clicks, hook, keys);
}

}  // namespace tunzo::win32
