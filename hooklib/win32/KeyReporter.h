#pragma once

#include <array>
#include <cstdint>

// Low-level keyboard events (WH_KEYBOARD_LL) in the form a keyboard hook (WH_KEYBOARD) reports them: the
// virtual-key code, and lParam with repeat count 1, scan code, extended key, Alt held and previous key state.
// One report per press, auto-repeats included; releases and presses of modifier keys alone are not reported.
// Fixed tables, so a key event never allocates.
class KeyReporter
{
public:
    struct Event
    {
        std::uint32_t virtualKey;
        std::uint32_t scanCode;
        std::uint32_t flags; // the LLKHF_ flags
        bool up;
    };

    // Returns true when the event is reported, with the message's parameters.
    bool keyEvent(const Event& event, std::uint32_t& wParam, std::uint32_t& lParam);

    // Alt as this reporter followed it: the system's own flag for it is not set everywhere (Wine).
    bool altTracked() const;
    // A release this reporter missed (the input went to the secure desktop, say): the key is up after all.
    void forget(std::uint32_t virtualKey);

    static bool isModifier(std::uint32_t virtualKey);

private:
    std::array<bool, 256> down{};
};
