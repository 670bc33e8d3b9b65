#pragma once

#include "InputHooks.h"

// Hooks that only count how they were called.
class FakeInputHooks : public InputHooks
{
public:
    bool StartHooks() override
    {
        ++starts;
        installed = available;
        return available;
    }
    void StopHooks() override
    {
        ++stops;
        installed = false;
    }

    bool available = true;
    bool installed = false;
    int starts = 0;
    int stops = 0;
};
