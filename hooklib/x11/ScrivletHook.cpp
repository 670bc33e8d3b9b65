#include "ScrivletHook.h"

// Placeholder exports until the X11 listener lands.
void SetKeyHook(unsigned long) {}
void HookMouse(unsigned long) {}
void DelKeyHook() {}
void UnhookMouse() {}
