#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWindow;

// What the program asks of the window system: the titles of other programs' windows, and showing,
// hiding and raising its own. Titles are cut to their first 260 characters.
class WindowSystem
{
public:
    static constexpr int maxTitleLength = 260;

    // A window of another program by its native id (the X window, the HWND; 0 = none or unknown) and title.
    struct Window
    {
        quint64 id = 0;
        QString title;
    };

    virtual ~WindowSystem() = default;

    // The title of the foreground window; empty when there is none or it cannot be read.
    virtual QString foregroundTitle() = 0;
    // The non-empty titles of the visible (or minimised) unowned top-level windows, topmost first.
    // Empty optional when the list of windows itself cannot be obtained.
    virtual std::optional<QStringList> topLevelTitles() = 0;
    // The same with the windows' ids, so that a chosen window is known whatever its title becomes. A system
    // that cannot tell windows apart answers with id 0, and its windows are then known by their titles alone.
    virtual Window foregroundWindow() { return {0, foregroundTitle()}; }
    virtual std::optional<QList<Window>> topLevelWindows()
    {
        const std::optional<QStringList> titles = topLevelTitles();
        if (!titles)
            return std::nullopt;
        QList<Window> windows;
        for (const QString& title : *titles)
            windows.append({0, title});
        return windows;
    }
    // Whether the window still exists (has not been closed); false for 0.
    virtual bool windowExists(quint64 id)
    {
        Q_UNUSED(id);
        return false;
    }
    // Hides a window of ours, taskbar entry included.
    virtual void hideWindow(QWindow* window) = 0;
    // Shows a window of ours in its normal size and brings it to the front with the focus.
    virtual void restoreAndRaise(QWindow* window) = 0;

};
