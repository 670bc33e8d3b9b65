#pragma once

// Which kind of tray host the desktop offers the tray icon.
class TrayHost
{
public:
    // True when a StatusNotifier host is registered on the session bus: Qt then shows the icon as a
    // StatusNotifier item, and the host reports its activation as a single trigger, never a double click.
    static bool isStatusNotifier();
};
