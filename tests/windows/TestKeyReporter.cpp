#include "Check.h"
#include "KeyReporter.h"

#include <windows.h>

#include <cstdint>

// The keystroke flags the hook library reports for low-level key events, case by case.
namespace {

struct Step
{
    std::uint32_t virtualKey;
    std::uint32_t scanCode;
    std::uint32_t flags;
    bool up;
    bool reported;
    std::uint32_t lParam; // when reported
};

struct Case
{
    const char* name;
    Step steps[4];
    int count;
};

constexpr std::uint32_t e = 0x45;
constexpr std::uint32_t eScan = 0x12;

const Case cases[] = {
    {"plain key", {{e, eScan, 0, false, true, 0x00120001}}, 1},
    {"release not reported", {{e, eScan, 0, false, true, 0x00120001}, {e, eScan, LLKHF_UP, true, false, 0}}, 2},
    {"auto-repeat sets the previous state",
     {{e, eScan, 0, false, true, 0x00120001}, {e, eScan, 0, false, true, 0x40120001}},
     2},
    {"press after release is fresh",
     {{e, eScan, 0, false, true, 0x00120001},
      {e, eScan, LLKHF_UP, true, false, 0},
      {e, eScan, 0, false, true, 0x00120001}},
     3},
    // Wine leaves the hook's own Alt flag clear: the Alt bit comes from the tracked state.
    {"Alt+E tracked", {{VK_LMENU, 0x38, 0, false, false, 0}, {e, eScan, 0, false, true, 0x20120001}}, 2},
    {"Alt+E by the system's flag",
     {{VK_LMENU, 0x38, LLKHF_ALTDOWN, false, false, 0}, {e, eScan, LLKHF_ALTDOWN, false, true, 0x20120001}},
     2},
    {"AltGr holds Alt",
     {{VK_RMENU, 0x38, LLKHF_EXTENDED | LLKHF_ALTDOWN, false, false, 0}, {e, eScan, 0, false, true, 0x20120001}},
     2},
    {"Alt released",
     {{VK_LMENU, 0x38, 0, false, false, 0},
      {VK_LMENU, 0x38, LLKHF_UP, true, false, 0},
      {e, eScan, 0, false, true, 0x00120001}},
     3},
    {"extended key", {{VK_RIGHT, 0x4D, LLKHF_EXTENDED, false, true, 0x014D0001}}, 1},
    {"shift alone", {{VK_LSHIFT, 0x2A, 0, false, false, 0}}, 1},
    {"ctrl alone", {{VK_RCONTROL, 0x1D, LLKHF_EXTENDED, false, false, 0}}, 1},
    {"windows key alone", {{VK_LWIN, 0x5B, LLKHF_EXTENDED, false, false, 0}}, 1},
    {"lock keys alone",
     {{VK_CAPITAL, 0x3A, 0, false, false, 0},
      {VK_NUMLOCK, 0x45, LLKHF_EXTENDED, false, false, 0},
      {VK_SCROLL, 0x46, 0, false, false, 0}},
     3},
    {"shifted letter", {{VK_LSHIFT, 0x2A, 0, false, false, 0}, {0x41, 0x1E, 0, false, true, 0x001E0001}}, 2},
    {"no key", {{0, 0, 0, false, false, 0}}, 1},
};

} // namespace

int main()
{
    for (const Case& c : cases) {
        KeyReporter reporter;
        for (int i = 0; i < c.count; ++i) {
            const Step& step = c.steps[i];
            std::uint32_t wParam = 0;
            std::uint32_t lParam = 0;
            const bool reported
                = reporter.keyEvent({step.virtualKey, step.scanCode, step.flags, step.up}, wParam, lParam);
            if (!CHECK(reported == step.reported) || !reported)
                continue;
            if (!CHECK(wParam == step.virtualKey && lParam == step.lParam))
                std::printf("  %s, step %d: 0x%x 0x%08x\n", c.name, i, wParam, lParam);
        }
    }
    // A release the hook never saw: forgetting the key makes its next press fresh again.
    KeyReporter reporter;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
    reporter.keyEvent({VK_LMENU, 0x38, 0, false}, wParam, lParam);
    CHECK(reporter.altTracked());
    reporter.forget(VK_LMENU);
    CHECK(!reporter.altTracked());
    CHECK(reporter.keyEvent({e, eScan, 0, false}, wParam, lParam) && lParam == 0x00120001);
    return Check::result("TestKeyReporter");
}
