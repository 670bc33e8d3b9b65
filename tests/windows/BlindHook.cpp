#include "ScrivletHook.h"

// A hook library with every export that cannot watch the desktop's input.
extern "C" {
__declspec(dllexport) void SCRIVLET_HOOK_CALL SetKeyHook(ScrivletHookWindow) { }
__declspec(dllexport) void SCRIVLET_HOOK_CALL HookMouse(ScrivletHookWindow) { }
__declspec(dllexport) void SCRIVLET_HOOK_CALL DelKeyHook() { }
__declspec(dllexport) void SCRIVLET_HOOK_CALL UnhookMouse() { }
__declspec(dllexport) int SCRIVLET_HOOK_CALL HookIsWatching()
{
    return 0;
}
}
