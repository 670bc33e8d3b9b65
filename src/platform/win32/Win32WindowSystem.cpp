#include "Win32WindowSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QWindow>

namespace {
HWND handleOf(QWindow* window)
{
    return reinterpret_cast<HWND>(window->winId());
}
} // namespace

QString Win32WindowSystem::foregroundTitle()
{
    return QString::fromStdWString(desktop.foregroundTitle());
}

std::optional<QStringList> Win32WindowSystem::topLevelTitles()
{
    const auto titles = desktop.topLevelTitles();
    if (!titles)
        return std::nullopt;
    QStringList list;
    list.reserve(static_cast<qsizetype>(titles->size()));
    for (const std::wstring& title : *titles)
        list.append(QString::fromStdWString(title));
    return list;
}

void Win32WindowSystem::hideWindow(QWindow* window)
{
    if (!window)
        return;
    // Qt hides it (so the widget knows), the extended style takes away its taskbar entry.
    window->hide();
    desktop.dropAppWindowStyle(handleOf(window));
}

void Win32WindowSystem::restoreAndRaise(QWindow* window)
{
    if (!window)
        return;
    const Qt::WindowStates before = window->windowStates();
    window->showNormal();
    // As on X11: the widget must not go on believing it is minimised.
    QWindowStateChangeEvent changed(before);
    QCoreApplication::sendEvent(window, &changed);
    window->raise();
    desktop.setForeground(handleOf(window));
}

std::unique_ptr<WindowSystem> WindowSystem::create()
{
    return std::make_unique<Win32WindowSystem>();
}
