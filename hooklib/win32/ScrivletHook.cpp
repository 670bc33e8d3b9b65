#include "ScrivletHook.h"

#include "LowLevelHooks.h"

// Nothing may leave these as an exception: the caller is C.
void SCRIVLET_HOOK_CALL SetKeyHook(HWND window)
{
    try {
        LowLevelHooks::setKeyWindow(window);
    } catch (...) {
    }
}

void SCRIVLET_HOOK_CALL HookMouse(HWND window)
{
    try {
        LowLevelHooks::setMouseWindow(window);
    } catch (...) {
    }
}

void SCRIVLET_HOOK_CALL DelKeyHook()
{
    try {
        LowLevelHooks::setKeyWindow(nullptr);
    } catch (...) {
    }
}

void SCRIVLET_HOOK_CALL UnhookMouse()
{
    try {
        LowLevelHooks::setMouseWindow(nullptr);
    } catch (...) {
    }
}

int SCRIVLET_HOOK_CALL HookIsWatching()
{
    try {
        return LowLevelHooks::watching() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
