#pragma once

#include "Win32Desktop.h"
#include "WindowSystem.h"

// The window system on Windows: the Win32 calls of Win32Desktop, for Qt's windows.
class Win32WindowSystem : public WindowSystem
{
public:
    QString foregroundTitle() override;
    std::optional<QStringList> topLevelTitles() override;
    void hideWindow(QWindow* window) override;
    void restoreAndRaise(QWindow* window) override;

private:
    Win32Desktop desktop;
};
