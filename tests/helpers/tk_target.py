"""A Tk window for the end-to-end tests of the window check before a click.

    tk_target.py LOG X Y WIDTH HEIGHT [DELAY_MS [menu]]

Maps a window of class "TunzoTarget" (which Tk names "Tunzotarget"), titled "Guard target", at X Y (screen
pixels, no window manager: exactly there) after DELAY_MS, and writes to
LOG: "mapped" once it is on the screen, "click X Y" for each left press on
it (screen pixels), and with "menu", a popup menu posted by the first press (and no later one)
whose item logs "item X Y" when chosen. Ends after 60 seconds.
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
    global with_menu
    if with_menu and event.widget is root:
        with_menu = False  # the first press only: later ones are plain clicks
        menu.post(event.x_root, event.y_root)


root.bind("<ButtonPress-1>", pressed)
root.after(delay, root.deiconify)
root.after(60000, root.destroy)
root.mainloop()
