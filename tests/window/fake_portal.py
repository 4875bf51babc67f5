#!/usr/bin/python3
"""A stand-in for the XDG desktop portal's Settings interface on a private
session bus: answers org.freedesktop.appearance color-scheme with argv[1]."""
import sys

from gi.repository import Gio, GLib

SCHEME = int(sys.argv[1])
XML = """<node><interface name="org.freedesktop.portal.Settings">
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
</interface></node>"""


def on_call(connection, sender, path, interface, method, params, invocation):
    namespace, key = params.unpack()
    if (namespace, key) == ("org.freedesktop.appearance", "color-scheme"):
        # Older portals wrap the value in a second variant; the shell reads both.
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", GLib.Variant("u", SCHEME)),)))
    else:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")


def on_bus(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    connection.register_object("/org/freedesktop/portal/desktop", info, on_call, None, None)


def on_name(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, None)
GLib.MainLoop().run()
