"""A GTK 3 window whose click opens a popup menu, for the end-to-end tests
of the window check.

    /usr/bin/python3 gtk_guard_menu.py LOG

Shows an 800 x 600 window at the screen's top-left corner (no window
manager: exactly there). A left press in it opens a one-item menu at the
pointer; choosing the item writes "picked Pick" to LOG and ends the program.
Writes "ready" once the window is mapped and "menu" when the menu is shown.
Ends after 60 seconds in any case.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

log = open(sys.argv[1], "a", buffering=1)
window = Gtk.Window(title="Guard menu")
window.move(0, 0)
window.set_default_size(800, 600)
menu = Gtk.Menu()
item = Gtk.MenuItem(label="Pick")
menu.append(item)
menu.show_all()


def picked(_):
    log.write("picked Pick\n")
    Gtk.main_quit()


def pressed(_, event):
    if event.button == 1:
        menu.popup_at_pointer(event)
        GLib.idle_add(lambda: log.write("menu\n") and False)
    return True


item.connect("activate", picked)
window.connect("button-press-event", pressed)
window.connect("map-event", lambda *_: log.write("ready\n") and False)
window.connect("destroy", Gtk.main_quit)
GLib.timeout_add(60000, Gtk.main_quit)
window.show_all()
Gtk.main()
