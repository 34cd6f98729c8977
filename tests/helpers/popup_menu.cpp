// An FLTK window whose click opens a popup menu, for the end-to-end tests.
//
//   popup_menu LOG
//
// Shows an 800 x 600 window at the screen's top-left corner. A left click in
// it (once released) opens a one-item popup menu where the click was; the
// menu stays open, holding the pointer grab as toolkit menus do, until an
// item is picked or it is closed by a click outside. Writes to LOG: "ready"
// once the window is shown, "menu" when the menu opens, then "picked Pick"
// or "closed" and ends.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>

#include <cstdio>

namespace {

FILE* log_file = nullptr;

void Log(const char* line) {
  std::fprintf(log_file, "%s\n", line);
  std::fflush(log_file);
}

// Opened on the release: the click that opens the menu is over by then, so
// the menu waits for the next click, whatever time passes in between.
class MenuWindow : public Fl_Window {
 public:
  using Fl_Window::Fl_Window;
  int handle(int event) override {
    if (event == FL_PUSH) return 1;
    if (event != FL_RELEASE || Fl::event_button() != FL_LEFT_MOUSE) return Fl_Window::handle(event);
    static const Fl_Menu_Item kItems[] = {{"Pick", 0, nullptr, nullptr, 0, FL_NORMAL_LABEL, FL_HELVETICA, 40, 0},
                                          {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0}};
    Log("menu");
    const Fl_Menu_Item* picked = kItems->popup(Fl::event_x(), Fl::event_y());
    Log(picked != nullptr ? "picked Pick" : "closed");
    hide();
    return 1;
  }
  void draw() override {
    Fl_Window::draw();
    static bool shown = false;
    if (!shown) Log("ready");
    shown = true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: popup_menu LOG\n");
    return 2;
  }
  log_file = std::fopen(argv[1], "w");
  if (log_file == nullptr) return 2;
  MenuWindow window(0, 0, 800, 600, "popup menu");
  window.show();
  return Fl::run();
}
