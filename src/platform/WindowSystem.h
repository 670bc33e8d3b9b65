#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWindow;

// What the program asks of the window system: the titles of other programs' windows, and showing,
// hiding and raising its own. Titles are cut to their first 260 characters.
class WindowSystem
{
public:
    static constexpr int maxTitleLength = 260;

    virtual ~WindowSystem() = default;

    // The title of the foreground window; empty when there is none or it cannot be read.
    virtual QString foregroundTitle() = 0;
    // The non-empty titles of the visible (or minimised) unowned top-level windows, topmost first.
    // Empty optional when the list of windows itself cannot be obtained.
    virtual std::optional<QStringList> topLevelTitles() = 0;
    // Hides a window of ours, taskbar entry included.
    virtual void hideWindow(QWindow* window) = 0;
    // Shows a window of ours in its normal size and brings it to the front with the focus.
    virtual void restoreAndRaise(QWindow* window) = 0;

    // The implementation for the platform the program was built for.
    static std::unique_ptr<WindowSystem> create();
};
