#pragma once

#include "InputHooks.h"

#include <QLibrary>

// Loads ScrivletHook for a running stretch of the clock, the executable's folder first.
class HookLibrary : public InputHooks
{
public:
    explicit HookLibrary(unsigned long window);
    ~HookLibrary() override;

    bool StartHooks() override;
    void StopHooks() override;

    bool isLoaded() const { return hookLibrary.isLoaded(); }

private:
    unsigned long window;
    QLibrary hookLibrary;
};
