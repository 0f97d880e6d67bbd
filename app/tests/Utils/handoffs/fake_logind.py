#!/usr/bin/python3
# A stand-in for logind on a private bus: it takes the name org.freedesktop.login1 and, once the
# file named by its argument exists (the program has subscribed), sends PrepareForSleep(true)
# and then PrepareForSleep(false).
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


class Manager(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.login1.Manager", signature="b")
    def PrepareForSleep(self, start):
        pass


manager = Manager(bus, "/org/freedesktop/login1")
name = dbus.service.BusName("org.freedesktop.login1", bus)
loop = GLib.MainLoop()


def poll():
    if not os.path.exists(sys.argv[1]):
        return True
    manager.PrepareForSleep(True)
    GLib.timeout_add(100, wake)
    return False


def wake():
    manager.PrepareForSleep(False)
    return False


GLib.timeout_add(20, poll)
loop.run()
