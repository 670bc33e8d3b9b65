#pragma once

#include "WindowSystem.h"

// A window system whose answers tests set.
class FakeWindowSystem : public WindowSystem
{
public:
    QString foregroundTitle() override { return foreground; }
    std::optional<QStringList> topLevelTitles() override { return titles; }
    Window foregroundWindow() override { return {foregroundId, foreground}; }
    std::optional<QList<Window>> topLevelWindows() override;
    bool windowExists(quint64 id) override { return id != 0 && existing.contains(id); }
    void hideWindow(QWindow* window) override;
    void restoreAndRaise(QWindow* window) override;

    QString foreground;
    quint64 foregroundId = 0;
    std::optional<QStringList> titles = QStringList();
    // The ids of the listed titles, in the same order; missing ones are 0.
    QList<quint64> ids;
    QList<quint64> existing;
    int hideCalls = 0;
    int restoreCalls = 0;
};
