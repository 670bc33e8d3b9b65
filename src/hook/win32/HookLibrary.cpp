#include "HookLibrary.h"

#include "HookModule.h"

HookLibrary::HookLibrary(WId window, const QString& fileName)
    : window(window)
    , fileName(fileName)
    , hookLibrary(std::make_unique<HookModule>(fileName.toStdWString()))
{
}

HookLibrary::~HookLibrary()
{
    StopHooks();
}

bool HookLibrary::isLoaded() const
{
    return hookLibrary->isLoaded();
}

bool HookLibrary::StartHooks()
{
    return hookLibrary->start(reinterpret_cast<HWND>(window));
}

void HookLibrary::StopHooks()
{
    hookLibrary->stop();
}
