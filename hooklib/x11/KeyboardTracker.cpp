#include "KeyboardTracker.h"

using KeyTranslation::KeyKind;

namespace {
// Mod1, where X servers put Alt unless the map says otherwise.
constexpr std::uint8_t defaultAltModifiers = 1u << 3;
} // namespace

void KeyboardTracker::setKeymap(const std::array<std::uint32_t, keycodeCount>& keysyms)
{
    for (std::uint32_t keycode = 0; keycode < keycodeCount; ++keycode)
        keys[keycode] = KeyTranslation::keyInfo(keysyms[keycode], keycode);
    update();
}

void KeyboardTracker::setModifierMap(std::span<const std::uint8_t> keycodes, int keycodesPerModifier)
{
    modifiersOf.fill(0);
    for (int modifier = 0; modifier < modifierCount; ++modifier) {
        for (int i = 0; i < keycodesPerModifier; ++i) {
            const std::size_t index = static_cast<std::size_t>(modifier * keycodesPerModifier + i);
            if (index < keycodes.size() && keycodes[index] != 0)
                modifiersOf[keycodes[index]] |= static_cast<std::uint8_t>(1u << modifier);
        }
    }
    update();
}

void KeyboardTracker::update()
{
    // The modifiers an Alt key sets (Mod1 for Alt, Mod5 for AltGr on most maps) mean Alt held.
    altModifiers = 0;
    altsDown = 0;
    for (std::uint32_t keycode = 0; keycode < keycodeCount; ++keycode) {
        if (keys[keycode].kind != KeyKind::Alt)
            continue;
        altModifiers |= modifiersOf[keycode];
        if (down[keycode])
            ++altsDown;
    }
    if (altModifiers == 0)
        altModifiers = defaultAltModifiers;
}

void KeyboardTracker::keyDown(std::uint32_t keycode)
{
    if (keycode >= keycodeCount || down[keycode])
        return;
    down[keycode] = true;
    if (keys[keycode].kind == KeyKind::Alt)
        ++altsDown;
}

void KeyboardTracker::keyUp(std::uint32_t keycode)
{
    if (keycode >= keycodeCount || !down[keycode])
        return;
    down[keycode] = false;
    if (keys[keycode].kind == KeyKind::Alt && altsDown > 0)
        --altsDown;
}

bool KeyboardTracker::press(std::uint32_t keycode, std::uint32_t& wParam, std::uint32_t& lParam) const
{
    if (keycode < 8 || keycode >= keycodeCount)
        return false;
    const KeyTranslation::KeyInfo& key = keys[keycode];
    if (key.kind != KeyKind::Plain)
        return false;
    wParam = key.virtualKey;
    // Previous key state: with modifier state from the server, releases are not followed (that would cost
    // a second wake-up per key) and the raw key events do not auto-repeat, so it is always 0 there. Where
    // presses and releases are followed, a press of a key that is down is a repeat.
    lParam = KeyTranslation::keyDownFlags(keycode, key.extended, altHeld(), down[keycode]);
    return true;
}
