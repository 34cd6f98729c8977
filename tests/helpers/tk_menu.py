#!/usr/bin/python3
"""A Tk window over the whole screen whose click opens a popup menu, for the tests.

    tk_menu.py LOG

Writes to LOG: "ready" once the window is shown, "menu" when a release of
the left button opens the one-item menu where the click was (the menu holds
the pointer grab while open), "picked Pick" when its item is picked.
"""
import sys
import tkinter

log = open(sys.argv[1], "a", buffering=1)
root = tkinter.Tk()
root.title("tk menu")
root.geometry("%dx%d+0+0" % (root.winfo_screenwidth(), root.winfo_screenheight()))
menu = tkinter.Menu(root, tearoff=0)
menu.add_command(label="Pick", command=lambda: log.write("picked Pick\n"))


def open_menu(event):
    log.write("menu\n")
    menu.tk_popup(event.x_root, event.y_root)


root.bind("<ButtonRelease-1>", open_menu)
root.bind("<Map>", lambda event: log.write("ready\n") if event.widget is root else None)
root.mainloop()
