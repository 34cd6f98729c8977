/* The floor of a Windows program's start-up under Wine: register a class,
   create one hidden window, as Tunzo.exe does before anything else, and
   exit. Nothing more. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous, (void)command_line, (void)show;
  WNDCLASSA window_class = {0};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = instance;
  window_class.lpszClassName = "MinimalWindow";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "MinimalWindow", "Minimal", WS_CAPTION | WS_SYSMENU, 434, 165, 461, 211, NULL,
                                NULL, instance, NULL);
  DestroyWindow(window);
  return window != NULL ? 0 : 1;
}
