#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// Drives programs on the private display as a reviewer would, through xdotool: clicks at client coordinates,
// keys, typed text, the active window.
namespace DesktopDriver {

bool click(unsigned long window, QPoint at, int repeat = 1);
bool keys(const QStringList& combos);
bool type(const QString& text, int delayMs = 30);
bool activate(unsigned long window);
unsigned long activeWindow();
QString activeTitle();
// The client area of a window; empty when it is gone.
QSize clientSize(unsigned long window);
// The OK button of the program's dialogs, at the right end of their bottom panel.
QPoint okButton(unsigned long dialog, int panelHeight = 35);

} // namespace DesktopDriver
