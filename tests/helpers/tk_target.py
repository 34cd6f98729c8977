"""A Tk window for the end-to-end tests of the window check before a click.

    tk_target.py LOG X Y WIDTH HEIGHT [DELAY_MS [menu]]

Maps a window of class "TunzoTarget" (which Tk names "Tunzotarget"), titled "Guard target", at X Y (screen
pixels, no window manager: exactly there) after DELAY_MS, and writes to
LOG: "mapped" once it is on the screen, "click X Y" for each left press on
it (screen pixels), and with "menu", a popup menu posted when the first press's button is
released (and after no later one), whose item logs "item X Y" when chosen. Ends after 60 seconds.

The menu comes with the release, not the press: the recorder looks up the window under a
press once it has seen the press, by which time a menu posted by the press itself may
already stand there, and the test must know which window it recorded.
"""
import os
import sys
import tkinter

log_path, x, y, width, height = sys.argv[1], *map(int, sys.argv[2:6])
delay = int(sys.argv[6]) if len(sys.argv) > 6 else 0
with_menu = len(sys.argv) > 7 and sys.argv[7] == "menu"

log = open(log_path, "a", buffering=1)
log.write(f"pid {os.getpid()}\n")
root = tkinter.Tk(className="TunzoTarget")
root.withdraw()
root.title("Guard target")
root.geometry(f"{width}x{height}+{x}+{y}")
root.bind("<Map>", lambda event: log.write("mapped\n") if event.widget is root else None)

menu = tkinter.Menu(root, tearoff=0)
menu.add_command(label="Chosen item", command=lambda: log.write(f"item {root.winfo_pointerx()} {root.winfo_pointery()}\n"))


def pressed(event):
    log.write(f"click {event.x_root} {event.y_root}\n")


def released(event):
    global with_menu
    if with_menu and event.widget is root:
        with_menu = False  # the first click only: later ones are plain clicks
        menu.post(event.x_root, event.y_root)


root.bind("<ButtonPress-1>", pressed)
root.bind("<ButtonRelease-1>", released)
root.after(delay, root.deiconify)
root.after(60000, root.destroy)
root.mainloop()
