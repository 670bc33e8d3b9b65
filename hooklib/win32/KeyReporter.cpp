#include "KeyReporter.h"

#include <windows.h>

namespace {
constexpr std::uint32_t extendedBit = 1u << 24;
constexpr std::uint32_t altBit = 1u << 29;
constexpr std::uint32_t previousStateBit = 1u << 30;
} // namespace

bool KeyReporter::isModifier(std::uint32_t virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

bool KeyReporter::altTracked() const
{
    return down[VK_MENU] || down[VK_LMENU] || down[VK_RMENU];
}

void KeyReporter::forget(std::uint32_t virtualKey)
{
    if (virtualKey < down.size())
        down[virtualKey] = false;
}

bool KeyReporter::keyEvent(const Event& event, std::uint32_t& wParam, std::uint32_t& lParam)
{
    if (event.virtualKey == 0 || event.virtualKey >= down.size())
        return false;
    const bool wasDown = down[event.virtualKey];
    down[event.virtualKey] = !event.up;
    if (event.up || isModifier(event.virtualKey))
        return false;
    wParam = event.virtualKey;
    lParam = 1u | ((event.scanCode & 0xFFu) << 16);
    if (event.flags & LLKHF_EXTENDED)
        lParam |= extendedBit;
    if ((event.flags & LLKHF_ALTDOWN) || altTracked())
        lParam |= altBit;
    if (wasDown)
        lParam |= previousStateBit;
    return true;
}
