#pragma once

#include <QList>
#include <QString>

// Helpers for desktop tests on the private display: finding, waiting for and closing windows by title.
namespace X11TestTools {

// Top-level windows (any depth below the root) whose _NET_WM_NAME or WM_NAME equals the title.
QList<unsigned long> findWindows(const QString& title);
// Waits up to timeoutMs for a shown window with the title (the largest of several); 0 when none appeared.
// minWidth passes over smaller windows of the same name, such as a tray icon shown first.
unsigned long waitForWindow(const QString& title, int timeoutMs = 10000, int minWidth = 0);
// Asks a window to close as its close box does (WM_DELETE_WINDOW).
bool requestClose(unsigned long window);
// Runs a command (xdotool and the like) on the current display; returns its exit code.
int run(const QString& program, const QStringList& arguments, QString* output = nullptr, int timeoutMs = 30000);
// The folder of the built programs (scrivlet, the hook library, the test window).
QString binDir();

} // namespace X11TestTools
