#include "Win32Desktop.h"

#include <array>

namespace {

bool isChooserCandidate(HWND window)
{
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
        return false;
    // Tool windows (floating palettes, the hidden helpers some programs keep) hold no document and have no
    // taskbar entry either.
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

BOOL CALLBACK collect(HWND window, LPARAM list)
{
    if (isChooserCandidate(window)) {
        std::wstring title = Win32Desktop::title(window);
        if (!title.empty())
            reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(std::move(title));
    }
    return TRUE;
}

} // namespace

std::wstring Win32Desktop::title(HWND window)
{
    std::array<wchar_t, maxTitleLength + 1> buffer{};
    // For a window of another process this reads the title the system keeps and sends no message, so a hung
    // program cannot hold us up.
    int length = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    if (length <= 0)
        return {};
    // A cut between the halves of a surrogate pair leaves no half behind.
    if (length == maxTitleLength && IS_HIGH_SURROGATE(buffer[static_cast<size_t>(length) - 1]))
        --length;
    return std::wstring(buffer.data(), static_cast<size_t>(length));
}

HWND Win32Desktop::foregroundWindow() const
{
    return GetForegroundWindow();
}

std::wstring Win32Desktop::foregroundTitle() const
{
    const HWND window = GetForegroundWindow();
    return window ? title(window) : std::wstring();
}

std::optional<std::vector<std::wstring>> Win32Desktop::topLevelTitles() const
{
    // EnumWindows takes the list of top-level windows at once, topmost first. A walk with GetWindow(GW_HWNDNEXT)
    // would lose the rest of the list whenever the window it stands on closes meanwhile.
    std::vector<std::wstring> titles;
    if (!EnumWindows(collect, reinterpret_cast<LPARAM>(&titles)))
        return std::nullopt;
    return titles;
}

void Win32Desktop::hide(HWND window) const
{
    ShowWindow(window, SW_HIDE);
    dropAppWindowStyle(window);
}

void Win32Desktop::dropAppWindowStyle(HWND window) const
{
    const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    if (style & WS_EX_APPWINDOW)
        SetWindowLongW(window, GWL_EXSTYLE, style & ~LONG{WS_EX_APPWINDOW});
}

void Win32Desktop::restoreAndRaise(HWND window) const
{
    ShowWindow(window, SW_RESTORE);
    setForeground(window);
}

void Win32Desktop::setForeground(HWND window) const
{
    SetForegroundWindow(window);
}
