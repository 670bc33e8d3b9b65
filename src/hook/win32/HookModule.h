#pragma once

#include <windows.h>

#include <string>

// ScrivletHook.dll for a running stretch of the clock, without Qt: LoadLibraryW, GetProcAddress, FreeLibrary.
class HookModule
{
public:
    enum class Message
    {
        None,
        Key, // WM_HOOKKEY: wParam the virtual-key code, lParam the keystroke flags
        Mouse, // WM_HOOKMOUSE
        Activity, // WM_ACTIVITY
    };

    // fileName: the library to load; empty for ScrivletHook.dll in the executable's folder.
    explicit HookModule(std::wstring fileName = {});
    ~HookModule();
    HookModule(const HookModule&) = delete;
    HookModule& operator=(const HookModule&) = delete;

    // Loads the library and hooks keys and mouse for the window. False, with nothing loaded, when the library or
    // one of its four exports is missing or it cannot watch the desktop's input.
    bool start(HWND window);
    // Unhooks keys, then mouse, then unloads the library; any failure on the way ends it silently.
    void stop();

    bool isLoaded() const { return module != nullptr; }

    // Which hook message a message of the window's queue is.
    static Message messageOf(const MSG& message, HWND window);
    // The executable's folder with ScrivletHook.dll appended.
    static std::wstring besideExecutable();

private:
    std::wstring fileName;
    HMODULE module = nullptr;
};
