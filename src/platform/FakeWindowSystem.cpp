#include "FakeWindowSystem.h"

#include <QWindow>

void FakeWindowSystem::hideWindow(QWindow* window)
{
    ++hideCalls;
    if (window)
        window->hide();
}

void FakeWindowSystem::restoreAndRaise(QWindow* window)
{
    ++restoreCalls;
    if (window) {
        window->showNormal();
        window->raise();
    }
}

std::optional<QList<WindowSystem::Window>> FakeWindowSystem::topLevelWindows()
{
    if (!titles)
        return std::nullopt;
    QList<Window> windows;
    for (qsizetype i = 0; i < titles->size(); ++i)
        windows.append({i < ids.size() ? ids.at(i) : 0, titles->at(i)});
    return windows;
}
