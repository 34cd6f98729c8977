// The program's taskbar entry: a window of zero size, never seen, that owns
// the main window and carries the application's title. Windows lists
// visible windows that have no owner on the taskbar, so the entry shows the
// title while the main window's own caption stays as designed.
#pragma once

#include <string>

#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {

class TaskbarEntry {
 public:
  // Creates the window hidden: no entry until Show.
  explicit TaskbarEntry(HINSTANCE instance);
  // The window procedure holds this object's address: it stays in place.
  TaskbarEntry(const TaskbarEntry&) = delete;
  TaskbarEntry& operator=(const TaskbarEntry&) = delete;

  HWND Handle() const { return window_.Get(); }
  // Makes the entry appear, titled title; the owned main window is shown
  // by its own code.
  void Show(const std::string& title);
  // Minimizes the entry without activating it. The main window is hidden
  // while the entry is minimized, however that happened, and shown again
  // when the user restores it.
  void Minimize();
  // The window that activating the entry (a click on it in the taskbar)
  // activates instead, and that closing the entry closes.
  void SetMainWindow(HWND main_window) { main_window_ = main_window; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  UniqueWindow window_;
  HWND main_window_ = nullptr;
  bool main_window_hidden_ = false;  // by the minimizing, to be undone
};

}  // namespace tunzo::win32
