// Finds a message box by its caption, reads it through the window API and
// presses its first button.
//
// Usage: error_box CAPTION TEXT_FILE [TIMEOUT_MS=20000]
// Writes the box's text to TEXT_FILE byte for byte, and to standard output
// "owner=<caption of the owner window, or none>" and "buttons=<captions>".
// Exit code 0 when a box was found and closed, 3 when none turned up.
#include "helper_util.h"

namespace {

struct BoxParts {
  std::string text;
  std::string buttons;
  HWND first_button = nullptr;
};

BOOL CALLBACK CollectPart(HWND child, LPARAM context) {
  auto* parts = reinterpret_cast<BoxParts*>(context);
  const std::string kind = helper::ClassName(child);
  if (_stricmp(kind.c_str(), "Button") == 0) {
    if (parts->first_button == nullptr) parts->first_button = child;
    if (!parts->buttons.empty()) parts->buttons += ',';
    parts->buttons += helper::WindowText(child);
  } else if (_stricmp(kind.c_str(), "Static") == 0 && !helper::WindowText(child).empty()) {
    parts->text = helper::WindowText(child);  // the message; the icon's static has no text
  }
  return TRUE;
}

BoxParts ReadParts(HWND box) {
  BoxParts parts;
  ::EnumChildWindows(box, CollectPart, reinterpret_cast<LPARAM>(&parts));
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  helper::BinaryStandardOutput();
  const std::string caption = argv[1];
  const DWORD timeout_ms = helper::ArgumentOr(argc, argv, 3, 20000);
  const HWND box = helper::WaitForTopLevelWindow(
      [&](HWND window) {
        return helper::ClassName(window) == "#32770" && helper::WindowText(window) == caption &&
               ::IsWindowVisible(window);
      },
      timeout_ms);
  if (box == nullptr) return 3;

  const BoxParts parts = ReadParts(box);
  if (!helper::WriteWholeFile(argv[2], parts.text)) return 2;
  const HWND owner = ::GetWindow(box, GW_OWNER);
  std::printf("owner=%s\nbuttons=%s\n", owner != nullptr ? helper::WindowText(owner).c_str() : "none",
              parts.buttons.c_str());
  std::fflush(stdout);
  if (parts.first_button != nullptr) ::SendMessageA(parts.first_button, BM_CLICK, 0, 0);
  return 0;
}
