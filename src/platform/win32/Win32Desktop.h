#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The window calls the program makes on Windows, without Qt: the foreground window and its title, the titles the
// document chooser offers, and hiding and bringing back a window of ours. Titles are read into a buffer of 261
// UTF-16 units, so at most their first 260 are seen.
class Win32Desktop
{
public:
    static constexpr int maxTitleLength = 260;

    // The foreground window; nullptr when there is none (while windows are being switched, say).
    HWND foregroundWindow() const;
    // Its title; empty when there is none or it cannot be read.
    std::wstring foregroundTitle() const;
    // The non-empty titles of the visible, unowned top-level windows that are not tool windows, topmost first.
    // Minimised windows count as visible. Empty optional when the list of windows cannot be obtained.
    std::optional<std::vector<std::wstring>> topLevelTitles() const;

    // Hides a window of ours and takes away its taskbar entry: SW_HIDE, then WS_EX_APPWINDOW cleared.
    void hide(HWND window) const;
    // Takes away the taskbar entry of a window of ours that someone else hides: WS_EX_APPWINDOW cleared.
    void dropAppWindowStyle(HWND window) const;
    // Shows a window of ours in its normal size and brings it to the front: SW_RESTORE, then SetForegroundWindow.
    void restoreAndRaise(HWND window) const;
    // The second half of restoreAndRaise, for a window someone else has shown.
    void setForeground(HWND window) const;

    static std::wstring title(HWND window);
};
