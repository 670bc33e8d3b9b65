#include "X11WindowSystem.h"

#include <QWindow>

// Placeholder until the X11 queries land: no foreground window, no list.
struct X11WindowSystem::Private
{
};

X11WindowSystem::X11WindowSystem()
    : d(std::make_unique<Private>())
{
}

X11WindowSystem::~X11WindowSystem() = default;

QString X11WindowSystem::foregroundTitle()
{
    return QString();
}

std::optional<QStringList> X11WindowSystem::topLevelTitles()
{
    return QStringList();
}

void X11WindowSystem::hideWindow(QWindow* window)
{
    if (window)
        window->hide();
}

void X11WindowSystem::restoreAndRaise(QWindow* window)
{
    if (!window)
        return;
    window->showNormal();
    window->raise();
    window->requestActivate();
}

std::unique_ptr<WindowSystem> WindowSystem::create()
{
    return std::make_unique<X11WindowSystem>();
}
