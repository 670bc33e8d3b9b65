#pragma once

#include <cstdint>

// X keys in the form a Windows keyboard hook reports them: the virtual-key code and the keystroke
// flags. Pure functions, so the tables can be tested without a display.
namespace KeyTranslation {

enum class KeyKind : std::uint8_t
{
    Plain, // reported on every press
    Modifier, // never reported alone (Shift, Ctrl, Super, lock keys...)
    Alt, // a modifier that also sets the Alt bit while it is down
};

struct KeyInfo
{
    std::uint8_t virtualKey = 0;
    bool extended = false;
    KeyKind kind = KeyKind::Plain;
};

constexpr std::uint32_t extendedBit = 1u << 24;
constexpr std::uint32_t altBit = 1u << 29;
constexpr std::uint32_t previousStateBit = 1u << 30;

// The key behind an X keycode, judged by the keysym of its base group and level. Windows codes follow
// the key, not the character: where that keysym has no code (a Cyrillic letter, say) the key's
// position on a US keyboard decides.
KeyInfo keyInfo(std::uint32_t keysym, std::uint32_t keycode);

// lParam of a key press: repeat count 1, scan code (keycode - 8), extended, Alt held, already down.
std::uint32_t keyDownFlags(std::uint32_t keycode, bool extended, bool altHeld, bool alreadyDown);

} // namespace KeyTranslation
