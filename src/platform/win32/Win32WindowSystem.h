#pragma once

#include "WindowSystem.h"

// The window system on Windows: a thin layer over Win32Desktop, which makes the Win32 calls.
class Win32WindowSystem : public WindowSystem
{
public:
    QString foregroundTitle() override;
    std::optional<QStringList> topLevelTitles() override;
    void hideWindow(QWindow* window) override;
    void restoreAndRaise(QWindow* window) override;

    // The foreground window's handle as a number; 0 when there is none.
    quint64 foregroundWindowId() const;
};
