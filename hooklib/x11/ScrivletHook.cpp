#include "ScrivletHook.h"

#include "HookListener.h"

// One listener per loaded library. Its destructor runs when the library is unloaded or the process
// ends, and stops a thread that is still running then.
namespace {
HookListener listener;

std::uint32_t windowId(unsigned long window)
{
    // X window ids are 29 bits; anything wider is no window.
    return window <= 0xFFFFFFFFul ? static_cast<std::uint32_t>(window) : 0;
}
} // namespace

// Nothing may leave these as an exception: the caller is C.
void SetKeyHook(unsigned long window)
{
    try {
        listener.setKeyWindow(windowId(window));
    } catch (...) {
    }
}

void HookMouse(unsigned long window)
{
    try {
        listener.setMouseWindow(windowId(window));
    } catch (...) {
    }
}

void DelKeyHook()
{
    try {
        listener.setKeyWindow(0);
    } catch (...) {
    }
}

void UnhookMouse()
{
    try {
        listener.setMouseWindow(0);
    } catch (...) {
    }
}

int HookIsWatching()
{
    try {
        return listener.isRunning() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
