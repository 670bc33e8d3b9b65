#!/usr/bin/python3
# Listens on the accessibility bus as a screen reader does, so that toolkits send their events: the event types
# Orca registers for (its default script), counted by type and written to the file given when SIGTERM ends it.
# Before listening it waits until an application of the given name is on the bus, and says so on stdout.
#
#   bench/atspi-listener.py NAME COUNTS_FILE
import collections
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

EVENTS = [
    "focus:", "document:reload", "document:load-complete", "document:load-stopped", "mouse:button",
    "object:property-change:accessible-name", "object:property-change:accessible-description",
    "object:text-caret-moved", "object:text-changed:delete", "object:text-changed:insert",
    "object:active-descendant-changed", "object:children-changed:add", "object:children-changed:remove",
    "object:state-changed:active", "object:state-changed:busy", "object:state-changed:focused",
    "object:state-changed:showing", "object:state-changed:checked", "object:state-changed:pressed",
    "object:state-changed:indeterminate", "object:state-changed:expanded", "object:state-changed:selected",
    "object:state-changed:sensitive", "object:text-attributes-changed", "object:text-selection-changed",
    "object:selection-changed", "object:property-change:accessible-value", "object:value-changed",
    "object:column-reordered", "object:row-reordered", "window:activate", "window:deactivate", "window:create",
]


def on_bus(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return any(app is not None and app.name == name for app in desktop)


def main():
    name, counts_file = sys.argv[1], sys.argv[2]
    end = time.monotonic() + 20
    while not on_bus(name):
        if time.monotonic() > end:
            print("not on the bus: %s" % name, flush=True)
            return 1
        time.sleep(0.1)
    counts = collections.Counter()

    def count(event):
        counts[event.type] += 1

    for event_type in EVENTS:
        pyatspi.Registry.registerEventListener(count, event_type)

    def stop(*_):
        pyatspi.Registry.stop()
        return GLib.SOURCE_REMOVE

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
    print("listening: %s" % name, flush=True)
    pyatspi.Registry.start()
    with open(counts_file, "w") as out:
        for event_type, number in counts.most_common():
            out.write("%d %s\n" % (number, event_type))
    return 0


if __name__ == "__main__":
    sys.exit(main())
