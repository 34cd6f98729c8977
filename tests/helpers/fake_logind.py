#!/usr/bin/python3
"""A stand-in for the login manager on a private system bus, for the tests.

    fake_logind.py LOG HINT_FILE DISPLAY_FILE

Serves org.freedesktop.login1 on $DBUS_SYSTEM_BUS_ADDRESS: GetUser(uid) gives
the user's object, whose Display is the graphical session "c1", whose
LockedHint is true while HINT_FILE holds "true" and whose X display is what
DISPLAY_FILE holds (":0", say). Writes "ready" to LOG once it owns the name,
then one line per question ("GetUser 0", "Get User.Display",
"Get Session.Display", "Get Session.LockedHint").
"""
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

LOGIN = "org.freedesktop.login1"
SESSION = "/org/freedesktop/login1/session/c1"


def log(line):
    with open(sys.argv[1], "a") as out:
        out.write(line + "\n")


class Manager(dbus.service.Object):
    @dbus.service.method(LOGIN + ".Manager", in_signature="u", out_signature="o")
    def GetUser(self, uid):
        log("GetUser %d" % uid)
        return dbus.ObjectPath("/org/freedesktop/login1/user/_%d" % uid)


class Properties(dbus.service.FallbackObject):
    """The user objects and the session: their properties, as logind gives them."""

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v",
                         rel_path_keyword="path")
    def Get(self, interface, name, path=None):
        log("Get %s.%s" % (interface.rsplit(".", 1)[-1], name))
        if interface == LOGIN + ".User" and name == "Display":
            return dbus.Struct(("c1", dbus.ObjectPath(SESSION)), signature="so")
        if interface == LOGIN + ".Session" and name == "Display":
            with open(sys.argv[3]) as display:
                return dbus.String(display.read().strip())
        if interface == LOGIN + ".Session" and name == "LockedHint":
            with open(sys.argv[2]) as hint:
                return dbus.Boolean(hint.read().strip() == "true")
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.UnknownProperty")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
    Manager(bus, "/org/freedesktop/login1")
    users = Properties(bus, "/org/freedesktop/login1/user")
    session = Properties(bus, SESSION)
    name = dbus.service.BusName(LOGIN, bus)
    log("ready")
    keep = (users, session, name)
    GLib.MainLoop().run()
    return keep


if __name__ == "__main__":
    main()
