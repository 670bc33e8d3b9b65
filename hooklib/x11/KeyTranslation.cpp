#include "KeyTranslation.h"

#include <X11/keysym.h>

namespace KeyTranslation {

namespace {
constexpr std::uint8_t vkOem1 = 0xBA; // ;:
constexpr std::uint8_t vkOemPlus = 0xBB;
constexpr std::uint8_t vkOemComma = 0xBC;
constexpr std::uint8_t vkOemMinus = 0xBD;
constexpr std::uint8_t vkOemPeriod = 0xBE;
constexpr std::uint8_t vkOem2 = 0xBF; // /?
constexpr std::uint8_t vkOem3 = 0xC0; // `~
constexpr std::uint8_t vkOem4 = 0xDB; // [{
constexpr std::uint8_t vkOem5 = 0xDC; // \|
constexpr std::uint8_t vkOem6 = 0xDD; // ]}
constexpr std::uint8_t vkOem7 = 0xDE; // '"
constexpr std::uint8_t vkOem102 = 0xE2;
// A key Windows has no code for.
constexpr std::uint8_t vkUnknown = 0xFF;

// The codes of a US keyboard by scan code (X keycode - 8, the PC set-1 code for these keys).
constexpr std::uint8_t usLayout[] = {
    0,      0x1B,   '1',    '2',        '3',         '4',       '5',      '6', // 0x00
    '7',    '8',    '9',    '0',        vkOemMinus,  vkOemPlus, 0x08,     0x09, // 0x08
    'Q',    'W',    'E',    'R',        'T',         'Y',       'U',      'I', // 0x10
    'O',    'P',    vkOem4, vkOem6,     0x0D,        0,         'A',      'S', // 0x18
    'D',    'F',    'G',    'H',        'J',         'K',       'L',      vkOem1, // 0x20
    vkOem7, vkOem3, 0,      vkOem5,     'Z',         'X',       'C',      'V', // 0x28
    'B',    'N',    'M',    vkOemComma, vkOemPeriod, vkOem2,    0,        0x6A, // 0x30
    0,      0x20,   0,      0x70,       0x71,        0x72,      0x73,     0x74, // 0x38
    0x75,   0x76,   0x77,   0x78,       0x79,        0,         0,        0x24, // 0x40
    0x26,   0x21,   0x6D,   0x25,       0x0C,        0x27,      0x6B,     0x23, // 0x48
    0x28,   0x22,   0x2D,   0x2E,       0,           0,         vkOem102, 0x7A, // 0x50
    0x7B, // 0x58
};

KeyInfo plain(std::uint8_t virtualKey, bool extended = false)
{
    return KeyInfo{virtualKey, extended, KeyKind::Plain};
}

KeyInfo modifier(std::uint8_t virtualKey, bool extended = false)
{
    return KeyInfo{virtualKey, extended, KeyKind::Modifier};
}

KeyInfo byKeysym(std::uint32_t keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return plain(static_cast<std::uint8_t>('A' + (keysym - XK_a)));
    if (keysym >= XK_A && keysym <= XK_Z)
        return plain(static_cast<std::uint8_t>(keysym));
    if (keysym >= XK_0 && keysym <= XK_9)
        return plain(static_cast<std::uint8_t>(keysym));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return plain(static_cast<std::uint8_t>(0x70 + (keysym - XK_F1)));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return plain(static_cast<std::uint8_t>(0x60 + (keysym - XK_KP_0)));

    switch (keysym) {
    case XK_space:
        return plain(0x20);
    case XK_Return:
        return plain(0x0D);
    case XK_BackSpace:
        return plain(0x08);
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return plain(0x09);
    case XK_Escape:
        return plain(0x1B);
    case XK_Pause:
        return plain(0x13);
    case XK_Break:
        return plain(0x03, true);
    case XK_Print:
    case XK_Sys_Req:
        return plain(0x2C, true);
    case XK_Menu:
        return plain(0x5D, true);
    // The navigation block is extended; the same keys on the keypad are not.
    case XK_Left:
        return plain(0x25, true);
    case XK_Up:
        return plain(0x26, true);
    case XK_Right:
        return plain(0x27, true);
    case XK_Down:
        return plain(0x28, true);
    case XK_Prior:
        return plain(0x21, true);
    case XK_Next:
        return plain(0x22, true);
    case XK_End:
        return plain(0x23, true);
    case XK_Home:
        return plain(0x24, true);
    case XK_Insert:
        return plain(0x2D, true);
    case XK_Delete:
        return plain(0x2E, true);
    case XK_KP_Left:
        return plain(0x25);
    case XK_KP_Up:
        return plain(0x26);
    case XK_KP_Right:
        return plain(0x27);
    case XK_KP_Down:
        return plain(0x28);
    case XK_KP_Prior:
        return plain(0x21);
    case XK_KP_Next:
        return plain(0x22);
    case XK_KP_End:
        return plain(0x23);
    case XK_KP_Home:
        return plain(0x24);
    case XK_KP_Insert:
        return plain(0x2D);
    case XK_KP_Delete:
        return plain(0x2E);
    case XK_KP_Begin:
        return plain(0x0C);
    case XK_KP_Enter:
        return plain(0x0D, true);
    case XK_KP_Divide:
        return plain(0x6F, true);
    case XK_KP_Multiply:
        return plain(0x6A);
    case XK_KP_Subtract:
        return plain(0x6D);
    case XK_KP_Add:
        return plain(0x6B);
    case XK_KP_Separator:
        return plain(0x6C);
    case XK_KP_Decimal:
        return plain(0x6E);
    case XK_KP_Space:
        return plain(0x20);
    case XK_KP_Tab:
        return plain(0x09);
    case XK_KP_Equal:
        return plain(0x92);
    // Punctuation as a US layout gives it.
    case XK_semicolon:
    case XK_colon:
        return plain(vkOem1);
    case XK_equal:
    case XK_plus:
        return plain(vkOemPlus);
    case XK_comma:
        return plain(vkOemComma);
    case XK_minus:
    case XK_underscore:
        return plain(vkOemMinus);
    case XK_period:
        return plain(vkOemPeriod);
    case XK_slash:
    case XK_question:
        return plain(vkOem2);
    case XK_grave:
    case XK_asciitilde:
        return plain(vkOem3);
    case XK_bracketleft:
    case XK_braceleft:
        return plain(vkOem4);
    case XK_backslash:
    case XK_bar:
        return plain(vkOem5);
    case XK_bracketright:
    case XK_braceright:
        return plain(vkOem6);
    case XK_apostrophe:
    case XK_quotedbl:
        return plain(vkOem7);
    case XK_less:
    case XK_greater:
        return plain(vkOem102);
    // Modifiers: tracked, never reported alone. Right Alt and AltGr are the same key, which holds Alt
    // on Windows too.
    case XK_Shift_L:
        return modifier(0xA0);
    case XK_Shift_R:
        return modifier(0xA1);
    case XK_Control_L:
        return modifier(0xA2);
    case XK_Control_R:
        return modifier(0xA3, true);
    case XK_Alt_L:
    case XK_Meta_L:
        return KeyInfo{0xA4, false, KeyKind::Alt};
    case XK_Alt_R:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift:
        return KeyInfo{0xA5, true, KeyKind::Alt};
    case XK_Super_L:
    case XK_Hyper_L:
        return modifier(0x5B, true);
    case XK_Super_R:
    case XK_Hyper_R:
        return modifier(0x5C, true);
    case XK_Caps_Lock:
    case XK_Shift_Lock:
        return modifier(0x14);
    case XK_Num_Lock:
        return modifier(0x90, true);
    case XK_Scroll_Lock:
        return modifier(0x91);
    case XK_Mode_switch:
    case XK_ISO_Level5_Shift:
    case XK_ISO_Next_Group:
    case XK_ISO_Prev_Group:
    case XK_ISO_First_Group:
    case XK_ISO_Last_Group:
        return modifier(0);
    default:
        return plain(0);
    }
}
} // namespace

KeyInfo keyInfo(std::uint32_t keysym, std::uint32_t keycode)
{
    KeyInfo info = byKeysym(keysym);
    if (info.kind != KeyKind::Plain || info.virtualKey != 0)
        return info;
    const std::uint32_t scan = keycode - 8;
    if (keycode >= 8 && scan < sizeof(usLayout) && usLayout[scan] != 0)
        return plain(usLayout[scan]);
    return plain(vkUnknown);
}

std::uint32_t keyDownFlags(std::uint32_t keycode, bool extended, bool altHeld, bool alreadyDown)
{
    std::uint32_t flags = 1u | (((keycode - 8) & 0xFFu) << 16);
    if (extended)
        flags |= extendedBit;
    if (altHeld)
        flags |= altBit;
    if (alreadyDown)
        flags |= previousStateBit;
    return flags;
}

} // namespace KeyTranslation
