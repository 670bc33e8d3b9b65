#include "KeyboardTracker.h"

using KeyTranslation::KeyKind;

void KeyboardTracker::setKeymap(const std::array<std::uint32_t, keycodeCount>& keysyms)
{
    for (std::uint32_t keycode = 0; keycode < keycodeCount; ++keycode)
        keys[keycode] = KeyTranslation::keyInfo(keysyms[keycode], keycode);
    countAlts();
}

void KeyboardTracker::countAlts()
{
    altsDown = 0;
    for (std::uint32_t keycode = 0; keycode < keycodeCount; ++keycode) {
        if (down[keycode] && keys[keycode].kind == KeyKind::Alt)
            ++altsDown;
    }
}

bool KeyboardTracker::press(std::uint32_t keycode, std::uint32_t& wParam, std::uint32_t& lParam)
{
    if (keycode < 8 || keycode >= keycodeCount)
        return false;
    const KeyTranslation::KeyInfo& key = keys[keycode];
    // Raw events may or may not repeat; a press of a key that is down is a repeat either way.
    const bool alreadyDown = down[keycode];
    if (!alreadyDown) {
        down[keycode] = true;
        if (key.kind == KeyKind::Alt)
            ++altsDown;
    }
    if (key.kind != KeyKind::Plain)
        return false;
    wParam = key.virtualKey;
    lParam = KeyTranslation::keyDownFlags(keycode, key.extended, altsDown > 0, alreadyDown);
    return true;
}

void KeyboardTracker::release(std::uint32_t keycode)
{
    if (keycode >= keycodeCount || !down[keycode])
        return;
    down[keycode] = false;
    if (keys[keycode].kind == KeyKind::Alt && altsDown > 0)
        --altsDown;
}
