#!/usr/bin/python3
"""A GTK 3 window over the whole screen whose click opens a popup menu, for the tests.

    gtk_menu.py LOG

Writes to LOG: "ready" once the window is shown, "menu" when a release of
the left button opens the one-item menu where the click was (the menu holds
the pointer grab while open), "picked Pick" when its item is picked.
"""
import sys
import warnings

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

# The screen's size through its deprecated getters: the window covers all
# of it, as no window manager is there to make it full screen.
warnings.filterwarnings("ignore", category=DeprecationWarning)
log = open(sys.argv[1], "a", buffering=1)
window = Gtk.Window(title="gtk menu")
screen = Gdk.Screen.get_default()
window.move(0, 0)
window.set_default_size(screen.get_width(), screen.get_height())
menu = Gtk.Menu()
item = Gtk.MenuItem(label="Pick")
item.connect("activate", lambda _: log.write("picked Pick\n"))
menu.append(item)
menu.show_all()


def open_menu(_, event):
    if event.button == 1:
        log.write("menu\n")
        menu.popup_at_pointer(event)
    return True


window.add_events(Gdk.EventMask.BUTTON_RELEASE_MASK)
window.connect("button-release-event", open_menu)
window.connect("map-event", lambda *_: log.write("ready\n"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
