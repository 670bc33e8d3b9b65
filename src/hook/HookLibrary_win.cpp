#include "HookLibrary.h"

#include "HookModule.h"

HookLibrary::HookLibrary(quintptr window, const QString& fileName)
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
    return module && module->isLoaded();
}

bool HookLibrary::StartHooks()
{
    if (isLoaded())
        return true;
    // ScrivletHook.dll beside the executable unless told otherwise; never through the search path.
    module = std::make_unique<HookModule>(fileName.toStdWString());
    return module->start(reinterpret_cast<HWND>(window));
}

void HookLibrary::StopHooks()
{
    if (module)
        module->stop();
}
