#include "HookLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
using HookFunction = void (*)(unsigned long);
using UnhookFunction = void (*)();
using WatchingFunction = int (*)();

QString libraryPath()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/libScrivletHook.so");
    return QFileInfo::exists(beside) ? beside : QStringLiteral("ScrivletHook");
}
} // namespace

HookLibrary::HookLibrary(WId window, const QString& fileName)
    : window(window)
    , fileName(fileName)
{
}

HookLibrary::~HookLibrary()
{
    StopHooks();
}

bool HookLibrary::isLoaded() const
{
    return hookLibrary.isLoaded();
}

bool HookLibrary::StartHooks()
{
    if (!hookLibrary.isLoaded()) {
        hookLibrary.setFileName(fileName.isEmpty() ? libraryPath() : fileName);
        if (!hookLibrary.load())
            return false;
    }
    auto setKeyHook = reinterpret_cast<HookFunction>(hookLibrary.resolve("SetKeyHook"));
    auto hookMouse = reinterpret_cast<HookFunction>(hookLibrary.resolve("HookMouse"));
    if (!setKeyHook || !hookMouse || !hookLibrary.resolve("DelKeyHook") || !hookLibrary.resolve("UnhookMouse")) {
        hookLibrary.unload();
        return false;
    }
    setKeyHook(window);
    hookMouse(window);
    // A library that loaded but cannot see the desktop's input would let the clock run and count nothing.
    auto isWatching = reinterpret_cast<WatchingFunction>(hookLibrary.resolve("HookIsWatching"));
    if (isWatching && isWatching() == 0) {
        StopHooks();
        return false;
    }
    return true;
}

void HookLibrary::StopHooks()
{
    if (!hookLibrary.isLoaded())
        return;
    auto delKeyHook = reinterpret_cast<UnhookFunction>(hookLibrary.resolve("DelKeyHook"));
    if (!delKeyHook)
        return;
    delKeyHook();
    auto unhookMouse = reinterpret_cast<UnhookFunction>(hookLibrary.resolve("UnhookMouse"));
    if (!unhookMouse)
        return;
    unhookMouse();
    hookLibrary.unload();
}
