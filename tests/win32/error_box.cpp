// Finds a message box by its caption, reads it through the window API and
// presses its first button.
//
// Usage: error_box CAPTION TEXT_FILE [TIMEOUT_MS=20000]
// Writes the box's text to TEXT_FILE byte for byte, and to standard output
// "owner=<caption of the owner window, or none>" and "buttons=<captions>",
// then the screen rectangles (left,top,right,bottom) of the box, its first
// button and the work area: "box=...", "button=...", "work_area=...", and
// "shown_in=<Static or Edit: the visible control showing the text>" with
// "same_text=<1 when a text view holds the message's characters (its line
// ends, its blanks and its tabs aside), or the box has none>", and for a
// view "view_rows=<rows the control shows the text in>
// lines_given=<lines of its text> rows_visible=<rows its height holds>
// scrolls=<1 when it has a vertical scroll bar>".
// Exit code 0 when a box was found and closed, 3 when none turned up.
#include "helper_util.h"

namespace {

struct BoxParts {
  std::string text;
  std::string buttons;
  HWND first_button = nullptr;
  std::string shown_in = "none";  // the class of the visible control that shows the text
  std::string edit_text;          // a text view's text, when the box has one
  HWND view = nullptr;            // the visible text view
};

// How a text view shows its lines: rows in all, rows its height holds. The
// height of a row is the control's own: how far its second row starts below
// its first.
void PrintViewRows(HWND view, const std::string& text) {
  const auto rows = ::SendMessageA(view, EM_GETLINECOUNT, 0, 0);
  std::size_t lines = 1;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  long row_height = 0;
  if (rows > 1) {
    const auto second_row = ::SendMessageA(view, EM_LINEINDEX, 1, 0);
    const auto first = ::SendMessageA(view, EM_POSFROMCHAR, 0, 0);
    const auto second = ::SendMessageA(view, EM_POSFROMCHAR, static_cast<WPARAM>(second_row), 0);
    row_height = static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
  }
  RECT client{};
  ::GetClientRect(view, &client);
  const bool scrolls = (::GetWindowLongPtrA(view, GWL_STYLE) & WS_VSCROLL) != 0;
  std::printf("view_rows=%ld\nlines_given=%lu\nrows_visible=%ld\nscrolls=%d\nview_height=%ld\nrow_height=%ld\n",
              static_cast<long>(rows), static_cast<unsigned long>(lines),
              row_height > 0 ? client.bottom / row_height : 0L, scrolls ? 1 : 0, client.bottom, row_height);
}

BOOL CALLBACK CollectPart(HWND child, LPARAM context) {
  auto* parts = reinterpret_cast<BoxParts*>(context);
  const std::string kind = helper::ClassName(child);
  if (_stricmp(kind.c_str(), "Button") == 0) {
    if (parts->first_button == nullptr) parts->first_button = child;
    if (!parts->buttons.empty()) parts->buttons += ',';
    parts->buttons += helper::WindowText(child);
  } else if (_stricmp(kind.c_str(), "Static") == 0 && !helper::WindowText(child).empty()) {
    parts->text = helper::WindowText(child);  // the message; the icon's static has no text
    if (::IsWindowVisible(child)) parts->shown_in = "Static";
  } else if (_stricmp(kind.c_str(), "Edit") == 0) {
    parts->edit_text = helper::ControlText(child);
    if (::IsWindowVisible(child)) {
      parts->shown_in = "Edit";
      parts->view = child;
    }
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
  RECT box_rect{}, button_rect{}, work_area{};
  ::GetWindowRect(box, &box_rect);
  if (parts.first_button != nullptr) ::GetWindowRect(parts.first_button, &button_rect);
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);
  for (const auto& [name, rect] : {std::pair{"box", box_rect}, {"button", button_rect}, {"work_area", work_area}}) {
    std::printf("%s=%ld,%ld,%ld,%ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
  }
  // A view shows the text in lines: the same characters but the line ends
  // and the blanks at which it broke (and blanks for tabs).
  const auto characters = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
  };
  std::printf("shown_in=%s\nsame_text=%d\n", parts.shown_in.c_str(),
              parts.shown_in != "Edit" || characters(parts.edit_text) == characters(parts.text));
  if (parts.view != nullptr) PrintViewRows(parts.view, parts.edit_text);
  std::fflush(stdout);
  if (parts.first_button != nullptr) ::SendMessageA(parts.first_button, BM_CLICK, 0, 0);
  return 0;
}
