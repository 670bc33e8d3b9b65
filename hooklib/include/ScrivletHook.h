#pragma once

/* The contract of the ScrivletHook library: four exports, and the messages it delivers to the window
 * it is given. On X11 a message is a ClientMessage event of format 32 sent to that window, with the
 * message's atom as its type, data.l[0] = wParam and data.l[1] = lParam. */

#define SCRIVLET_WM_HOOKKEY 2702
#define SCRIVLET_WM_HOOKMOUSE 2703
#define SCRIVLET_WM_ACTIVITY 1135

#define SCRIVLET_ATOM_HOOKKEY "_SCRIVLET_WM_HOOKKEY"
#define SCRIVLET_ATOM_HOOKMOUSE "_SCRIVLET_WM_HOOKMOUSE"
#define SCRIVLET_ATOM_ACTIVITY "_SCRIVLET_WM_ACTIVITY"

#ifdef __cplusplus
extern "C" {
#endif

/* window: the X window id of the receiver. Results are ignored by the caller. */
__attribute__((visibility("default"))) void SetKeyHook(unsigned long window);
__attribute__((visibility("default"))) void HookMouse(unsigned long window);
__attribute__((visibility("default"))) void DelKeyHook(void);
__attribute__((visibility("default"))) void UnhookMouse(void);
/* Optional: 1 while the library watches the desktop's input, 0 when it could not start (no XInput2 nor
 * XRecord, or its own X connection refused). A caller treats a library without it as watching. */
__attribute__((visibility("default"))) int HookIsWatching(void);

#ifdef __cplusplus
}
#endif
