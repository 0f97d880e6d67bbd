#!/usr/bin/python3
# A stand-in for the desktop's file manager on a private session bus: it takes the name
# org.freedesktop.FileManager1 and appends every URI that ShowItems is given to the file named
# by its argument, one a line.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


class FileManager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.FileManager1", in_signature="ass", out_signature="")
    def ShowItems(self, uris, startup_id):
        with open(sys.argv[1], "a", encoding="utf-8") as record:
            for uri in uris:
                record.write(uri + "\n")


manager = FileManager(bus, "/org/freedesktop/FileManager1")
name = dbus.service.BusName("org.freedesktop.FileManager1", bus)
GLib.MainLoop().run()
