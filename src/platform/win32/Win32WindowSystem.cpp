#include "Win32WindowSystem.h"

#include "Win32Desktop.h"

#include <QCoreApplication>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {
HWND handleOf(QWindow* window)
{
    return reinterpret_cast<HWND>(window->winId());
}

quint64 idOf(HWND window)
{
    return static_cast<quint64>(reinterpret_cast<quintptr>(window));
}
} // namespace

QString Win32WindowSystem::foregroundTitle()
{
    return QString::fromStdWString(Win32Desktop().foregroundTitle());
}

std::optional<QStringList> Win32WindowSystem::topLevelTitles()
{
    const std::optional<std::vector<std::wstring>> titles = Win32Desktop().topLevelTitles();
    if (!titles)
        return std::nullopt;
    QStringList result;
    result.reserve(static_cast<qsizetype>(titles->size()));
    for (const std::wstring& title : *titles)
        result.append(QString::fromStdWString(title));
    return result;
}

WindowSystem::Window Win32WindowSystem::foregroundWindow()
{
    const Win32Desktop desktop;
    const HWND window = desktop.foregroundWindow();
    return {idOf(window), window ? QString::fromStdWString(Win32Desktop::title(window)) : QString()};
}

std::optional<QList<WindowSystem::Window>> Win32WindowSystem::topLevelWindows()
{
    const auto windows = Win32Desktop().topLevelWindows();
    if (!windows)
        return std::nullopt;
    QList<Window> result;
    result.reserve(static_cast<qsizetype>(windows->size()));
    for (const Win32Desktop::TitledWindow& window : *windows)
        result.append({idOf(window.window), QString::fromStdWString(window.title)});
    return result;
}

bool Win32WindowSystem::windowExists(quint64 id)
{
    return Win32Desktop().exists(reinterpret_cast<HWND>(static_cast<quintptr>(id)));
}

void Win32WindowSystem::hideWindow(QWindow* window)
{
    if (!window)
        return;
    // Through Qt, so that it knows the window is hidden; then the taskbar bit.
    window->hide();
    Win32Desktop().dropAppWindowStyle(handleOf(window));
}

void Win32WindowSystem::restoreAndRaise(QWindow* window)
{
    if (!window)
        return;
    const Qt::WindowStates before = window->windowStates();
    window->showNormal();
    // Qt learns of a return from a minimise it did not make only from the window system: tell the widget now.
    QWindowStateChangeEvent changed(before);
    QCoreApplication::sendEvent(window, &changed);
    window->raise();
    window->requestActivate();
    Win32Desktop().setForeground(handleOf(window));
}

quint64 Win32WindowSystem::foregroundWindowId() const
{
    return idOf(Win32Desktop().foregroundWindow());
}
