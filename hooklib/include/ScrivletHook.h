#pragma once

/* The contract of the ScrivletHook library: four exports, and the messages it delivers to the window
 * it is given. On X11 a message is a ClientMessage event of format 32 sent to that window, with the
 * message's atom as its type, data.l[0] = wParam and data.l[1] = lParam. On Windows it is a window
 * message posted to that window (its HWND). */

#define SCRIVLET_WM_HOOKKEY 2702
#define SCRIVLET_WM_HOOKMOUSE 2703
#define SCRIVLET_WM_ACTIVITY 1135

#define SCRIVLET_ATOM_HOOKKEY "_SCRIVLET_WM_HOOKKEY"
#define SCRIVLET_ATOM_HOOKMOUSE "_SCRIVLET_WM_HOOKMOUSE"
#define SCRIVLET_ATOM_ACTIVITY "_SCRIVLET_WM_ACTIVITY"

#ifdef _WIN32
/* Exported by name through ScrivletHook.def; the parameter is the receiver's HWND. */
struct HWND__;
typedef struct HWND__* ScrivletHookWindow;
#define SCRIVLET_HOOK_EXPORT
#define SCRIVLET_HOOK_CALL __stdcall
#else
typedef unsigned long ScrivletHookWindow;
#define SCRIVLET_HOOK_EXPORT __attribute__((visibility("default")))
#define SCRIVLET_HOOK_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* window: the receiver (X window id, or HWND). Results are ignored by the caller. */
SCRIVLET_HOOK_EXPORT void SCRIVLET_HOOK_CALL SetKeyHook(ScrivletHookWindow window);
SCRIVLET_HOOK_EXPORT void SCRIVLET_HOOK_CALL HookMouse(ScrivletHookWindow window);
SCRIVLET_HOOK_EXPORT void SCRIVLET_HOOK_CALL DelKeyHook(void);
SCRIVLET_HOOK_EXPORT void SCRIVLET_HOOK_CALL UnhookMouse(void);
/* Optional: 1 while the library watches the desktop's input, 0 when it could not start (no XInput2 nor
 * XRecord, or its own X connection refused; no low-level hooks on Windows). A caller treats a library
 * without it as watching. */
SCRIVLET_HOOK_EXPORT int SCRIVLET_HOOK_CALL HookIsWatching(void);

#ifdef __cplusplus
}
#endif
