#pragma once

#include "InputHooks.h"

#include <QLibrary>

// Loads ScrivletHook for a running stretch of the clock, the executable's folder first.
class HookLibrary : public InputHooks
{
public:
    // fileName: the library to load; empty for ScrivletHook, the executable's folder first.
    explicit HookLibrary(unsigned long window, const QString& fileName = QString());
    ~HookLibrary() override;

    bool StartHooks() override;
    void StopHooks() override;

    bool isLoaded() const { return hookLibrary.isLoaded(); }

private:
    unsigned long window;
    QString fileName;
    QLibrary hookLibrary;
};
