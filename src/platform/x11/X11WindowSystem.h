#pragma once

#include "WindowSystem.h"

// The window system on X11 with the EWMH properties, and fall-backs when no window manager runs.
class X11WindowSystem : public WindowSystem
{
public:
    X11WindowSystem();
    ~X11WindowSystem() override;

    QString foregroundTitle() override;
    std::optional<QStringList> topLevelTitles() override;
    Window foregroundWindow() override;
    std::optional<QList<Window>> topLevelWindows() override;
    bool windowExists(quint64 id) override;
    void hideWindow(QWindow* window) override;
    void restoreAndRaise(QWindow* window) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
