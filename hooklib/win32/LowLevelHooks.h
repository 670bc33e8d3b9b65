#pragma once

#include <windows.h>

// Watches the desktop's keyboard and mouse with low-level hooks on a thread of its own, and posts the hook
// messages to the windows it is given. The thread runs while either window is set. One per process: the hook
// procedures reach it through a global, as hook procedures have no context of their own.
namespace LowLevelHooks {

// nullptr stops that kind of message at once; once neither is set the thread ends and the hooks are removed.
// Returns when the thread has its hooks in place (or has given up), so watching() answers at once.
void setKeyWindow(HWND window);
void setMouseWindow(HWND window);

bool watching();

} // namespace LowLevelHooks
