#include "LowLevelHooks.h"

#include "KeyReporter.h"
#include "ScrivletHook.h"

#include <atomic>
#include <cstdint>

// Why low-level hooks on a thread of their own rather than WH_KEYBOARD/WH_MOUSE from a DLL shared with every
// process:
// - Nothing is injected into other processes: a 64-bit DLL cannot enter 32-bit processes (that would take a
//   second, 32-bit DLL and a helper process), and a fault or a slow moment of ours cannot stall the programs the
//   reviewer works in. One hook here sees the whole desktop's input.
// - Windows of elevated programs: a DLL hook of a normal process is never loaded into them, and one that were
//   would post its messages across an integrity level, which Windows filters (UIPI). Here the messages go from our
//   own thread to our own window.
// - The system calls a low-level hook in the thread that installed it and, when the hook answers slower than
//   LowLevelHooksTimeout, goes on without it and may remove it silently. So this thread does nothing but read,
//   translate and post: no allocation, no wait on a lock, no logging; the work happens on the UI thread later.

namespace LowLevelHooks {
namespace {

// Motion and the wheel say only "the user is here": a few messages a second are plenty.
constexpr ULONGLONG pointerIntervalMs = 250;

SRWLOCK control = SRWLOCK_INIT; // the exported calls
std::atomic<HWND> keyWindow{nullptr};
std::atomic<HWND> mouseWindow{nullptr};

// Owned by the caller holding `control`.
HANDLE thread = nullptr;
DWORD threadId = 0;
bool hooked = false;

// Owned by the hook thread.
HHOOK keyboardHook = nullptr;
HHOOK mouseHook = nullptr;
KeyReporter keys;
ULONGLONG lastPointerMs = 0;

struct StartUp
{
    HMODULE module;
    HANDLE ready;
    bool hooked;
};

void post(const std::atomic<HWND>& target, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = target.load(std::memory_order_relaxed);
    if (window)
        PostMessageW(window, message, wParam, lParam);
}

LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool up = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
        // Alt held by our own account while the system says it is up: we missed its release (input that went to
        // another desktop). Asked only then, so an ordinary key costs no call.
        if (!up && keys.altTracked() && !(info->flags & LLKHF_ALTDOWN) && !(GetAsyncKeyState(VK_MENU) & 0x8000)) {
            keys.forget(VK_MENU);
            keys.forget(VK_LMENU);
            keys.forget(VK_RMENU);
        }
        std::uint32_t messageWParam = 0;
        std::uint32_t messageLParam = 0;
        if (keys.keyEvent({info->vkCode, info->scanCode, info->flags, up}, messageWParam, messageLParam))
            post(keyWindow, SCRIVLET_WM_HOOKKEY, messageWParam, static_cast<LPARAM>(messageLParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        switch (wParam) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            post(mouseWindow, SCRIVLET_WM_HOOKMOUSE, 0, 0);
            break;
        case WM_MOUSEMOVE:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            const ULONGLONG now = GetTickCount64();
            if (now - lastPointerMs >= pointerIntervalMs) {
                lastPointerMs = now;
                post(mouseWindow, SCRIVLET_WM_HOOKMOUSE, 0, 0);
            }
            break;
        }
        default:
            break;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI run(void* parameter)
{
    auto* startUp = static_cast<StartUp*>(parameter);
    const HMODULE module = startUp->module;
    // The queue must exist before the caller may post WM_QUIT to it.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    // Low-level hooks are called through this thread's message loop: it must answer at once, even while the
    // machine is busy.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    keys = KeyReporter();
    lastPointerMs = 0;
    keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, module, 0);
    mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, module, 0);
    startUp->hooked = keyboardHook && mouseHook;
    const bool hookedHere = startUp->hooked;
    SetEvent(startUp->ready); // startUp is gone after this
    if (hookedHere) {
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (keyboardHook)
        UnhookWindowsHookEx(keyboardHook);
    if (mouseHook)
        UnhookWindowsHookEx(mouseHook);
    keyboardHook = nullptr;
    mouseHook = nullptr;
    // The thread holds its own reference to this library, so a caller that unloads it without removing the
    // hooks first cannot pull the code from under a running thread.
    FreeLibraryAndExitThread(module, 0);
}

void stop()
{
    if (!thread)
        return;
    PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
    threadId = 0;
    hooked = false;
}

void start()
{
    StartUp startUp{nullptr, CreateEventW(nullptr, TRUE, FALSE, nullptr), false};
    if (!startUp.ready)
        return;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&run), &startUp.module)) {
        CloseHandle(startUp.ready);
        return;
    }
    thread = CreateThread(nullptr, 0, run, &startUp, 0, &threadId);
    if (!thread) {
        FreeLibrary(startUp.module);
        CloseHandle(startUp.ready);
        return;
    }
    WaitForSingleObject(startUp.ready, INFINITE);
    CloseHandle(startUp.ready);
    hooked = startUp.hooked;
    if (!hooked)
        stop();
}

void setWindow(std::atomic<HWND>& target, HWND window)
{
    AcquireSRWLockExclusive(&control);
    target.store(window);
    const bool wanted = keyWindow.load() || mouseWindow.load();
    if (!wanted)
        stop();
    else if (!thread)
        start();
    ReleaseSRWLockExclusive(&control);
}

} // namespace

void setKeyWindow(HWND window)
{
    setWindow(keyWindow, window);
}

void setMouseWindow(HWND window)
{
    setWindow(mouseWindow, window);
}

bool watching()
{
    AcquireSRWLockShared(&control);
    const bool result = thread && hooked && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
    ReleaseSRWLockShared(&control);
    return result;
}

} // namespace LowLevelHooks
