#include "ScrivletHook.h"

// A hook library that lacks one of its four exports.
extern "C" {
__declspec(dllexport) void SCRIVLET_HOOK_CALL SetKeyHook(ScrivletHookWindow) { }
__declspec(dllexport) void SCRIVLET_HOOK_CALL HookMouse(ScrivletHookWindow) { }
__declspec(dllexport) void SCRIVLET_HOOK_CALL DelKeyHook() { }
}
