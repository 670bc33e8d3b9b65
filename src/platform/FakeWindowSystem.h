#pragma once

#include "WindowSystem.h"

// A window system whose answers tests set.
class FakeWindowSystem : public WindowSystem
{
public:
    QString foregroundTitle() override { return foreground; }
    std::optional<QStringList> topLevelTitles() override { return titles; }
    void hideWindow(QWindow* window) override;
    void restoreAndRaise(QWindow* window) override;

    QString foreground;
    std::optional<QStringList> titles = QStringList();
    int hideCalls = 0;
    int restoreCalls = 0;
};
