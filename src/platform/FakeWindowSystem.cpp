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
