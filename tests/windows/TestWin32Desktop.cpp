#include "Check.h"
#include "Win32Desktop.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// The Win32 window calls on windows of our own: which of them the document chooser lists, in which order, which
// title counts as the foreground, and hiding and bringing back a window of ours. The same table the X11 layer
// passes.
namespace {

constexpr DWORD deadlineMs = 10000;
Win32Desktop desktop;

// Windows react to focus changes through their queue: it is pumped while waiting.
template <typename Predicate> bool waitFor(Predicate predicate)
{
    const ULONGLONG end = GetTickCount64() + deadlineMs;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (predicate())
            return true;
        if (GetTickCount64() > end)
            return false;
        Sleep(10);
    }
}

void pump(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    waitFor([end] { return GetTickCount64() > end; });
}

// Puts a window on top of the Z order without activating it.
void raise(HWND window)
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND open(const std::wstring& title, DWORD exStyle = 0, HWND owner = nullptr, int show = SW_SHOWNORMAL)
{
    static int position = 0;
    position = (position + 37) % 600;
    const HWND window = CreateWindowExW(exStyle, L"ScrivletDesktopTest", title.c_str(), WS_OVERLAPPEDWINDOW, position,
                                        position, 320, 200, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window && show != SW_HIDE)
        ShowWindow(window, show);
    return window;
}

// The list narrowed to the given titles, in the order the layer gave it.
std::vector<std::wstring> ours(const std::vector<std::wstring>& titles)
{
    std::vector<std::wstring> result;
    const auto list = desktop.topLevelTitles();
    if (!list)
        return {L"<no list>"};
    for (const std::wstring& title : *list) {
        if (std::find(titles.begin(), titles.end(), title) != titles.end())
            result.push_back(title);
    }
    return result;
}

bool listed(const std::wstring& title)
{
    return ours({title}) == std::vector<std::wstring>{title};
}

bool inFront(HWND window, const std::wstring& title)
{
    SetForegroundWindow(window);
    return waitFor([&] { return desktop.foregroundTitle() == title && desktop.foregroundWindow() == window; });
}

void print(const char* what, const std::wstring& text)
{
    std::printf("  %s: %zu units, \"%ls\"\n", what, text.size(), text.c_str());
    std::fflush(stdout);
}

void printOrder(const std::vector<std::wstring>& titles)
{
    for (const std::wstring& title : titles)
        print("order", title);
}

struct FilterCase
{
    const char* name;
    std::wstring title;
    DWORD exStyle;
    bool owned;
    int show;
    bool listed;
    std::wstring expected; // the title as listed and as the foreground's
};

void filters()
{
    const std::wstring latin = L"Latin " + std::wstring(294, L'x');
    const std::wstring cyrillic = L"Кириллица " + std::wstring(290, L'\x0436');
    const std::wstring astral = L"Astral " + std::wstring(252, L'y') + L"\U0001F600 tail";
    const std::wstring cjk = L"文書 日本語のタイトル 中文标题 한국어";
    const FilterCase cases[] = {
        {"titled", L"Filter titled", 0, false, SW_SHOWNORMAL, true, L"Filter titled"},
        {"hidden", L"Filter hidden", 0, false, SW_HIDE, false, {}},
        {"tool window", L"Filter tool window", WS_EX_TOOLWINDOW, false, SW_SHOWNORMAL, false, {}},
        {"owned", L"Filter owned", 0, true, SW_SHOWNORMAL, false, {}},
        {"minimised", L"Filter minimised", 0, false, SW_SHOWMINNOACTIVE, true, L"Filter minimised"},
        {"300 Latin characters", latin, 0, false, SW_SHOWNORMAL, true, latin.substr(0, 260)},
        {"300 Cyrillic characters", cyrillic, 0, false, SW_SHOWNORMAL, true, cyrillic.substr(0, 260)},
        {"character across the limit", astral, 0, false, SW_SHOWNORMAL, true, astral.substr(0, 259)},
        {"exactly 260", latin.substr(0, 260), 0, false, SW_SHOWNORMAL, true, latin.substr(0, 260)},
        {"CJK", cjk, 0, false, SW_SHOWNORMAL, true, cjk},
    };
    const std::wstring ownerTitle = L"Filter owner";
    const HWND owner = open(ownerTitle);
    CHECK(waitFor([&] { return listed(ownerTitle); }));
    for (const FilterCase& c : cases) {
        std::printf("filter: %s\n", c.name);
        const HWND window = open(c.title, c.exStyle, c.owned ? owner : nullptr, c.show);
        if (!CHECK(window))
            continue;
        if (c.listed) {
            if (!CHECK(waitFor([&] { return listed(c.expected); })))
                print("listed", ours({c.expected}).empty() ? std::wstring() : ours({c.expected})[0]);
            if (c.show == SW_SHOWNORMAL && !CHECK(inFront(window, c.expected)))
                print("foreground", desktop.foregroundTitle());
        } else {
            // Give the window time to be shown if it were going to be.
            pump(300);
            CHECK(ours({ownerTitle, c.title}) == std::vector<std::wstring>{ownerTitle});
        }
        DestroyWindow(window);
    }
    // Untitled windows add no empty entry.
    const HWND untitled = open(L"");
    CHECK(untitled && inFront(untitled, L""));
    const auto list = desktop.topLevelTitles();
    CHECK(list && std::none_of(list->begin(), list->end(), [](const std::wstring& title) { return title.empty(); }));
    DestroyWindow(untitled);
    DestroyWindow(owner);
}

void listsTopFirstInZOrder()
{
    std::printf("z order\n");
    const std::wstring a = L"Stack A", b = L"Stack B", c = L"Stack C";
    const HWND idA = open(a), idB = open(b), idC = open(c);
    CHECK(waitFor([&] { return ours({a, b, c}).size() == 3; }));
    for (const HWND window : {idA, idB, idC})
        raise(window);
    if (!CHECK(waitFor([&] { return ours({a, b, c}) == std::vector<std::wstring>{c, b, a}; })))
        printOrder(ours({a, b, c}));
    raise(idA);
    if (!CHECK(waitFor([&] { return ours({a, b, c}) == std::vector<std::wstring>{a, c, b}; })))
        printOrder(ours({a, b, c}));
    DestroyWindow(idA);
    DestroyWindow(idB);
    DestroyWindow(idC);
}

// The reviewer picks a window from the list, and it closes before the choice is made: the title is all that is
// kept, and it never matches the foreground again.
void closedBetweenListingAndChoosing()
{
    std::printf("closed between listing and choosing\n");
    const std::wstring title = L"Closing window";
    const HWND window = open(title);
    CHECK(inFront(window, title) && listed(title));
    DestroyWindow(window);
    CHECK(waitFor([&] { return desktop.foregroundTitle() != title; }));
    CHECK(ours({title}).empty());
    CHECK(Win32Desktop::title(window).empty());
}

void hideAndRestore(bool minimise)
{
    std::printf("hide and restore (%s)\n", minimise ? "minimised" : "hidden");
    const std::wstring mine = L"Our own window", other = L"Someone else's window";
    const HWND window = open(mine, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT);
    CHECK(inFront(window, mine) && waitFor([&] { return listed(mine); }));
    if (minimise) {
        ShowWindow(window, SW_MINIMIZE);
        CHECK(waitFor([&] { return IsIconic(window) != FALSE; }));
    } else {
        desktop.hide(window);
        CHECK(!IsWindowVisible(window) && ours({mine}).empty());
        // Only the taskbar bit goes.
        const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
        CHECK(!(style & WS_EX_APPWINDOW) && (style & WS_EX_CONTROLPARENT));
    }
    const HWND otherWindow = open(other);
    CHECK(inFront(otherWindow, other));
    desktop.restoreAndRaise(window);
    CHECK(waitFor([&] { return desktop.foregroundTitle() == mine; }));
    CHECK(waitFor([&] { return ours({mine, other}) == std::vector<std::wstring>{mine, other}; }));
    CHECK(IsWindowVisible(window) && !IsIconic(window));
    DestroyWindow(otherWindow);
    DestroyWindow(window);
}

void survivesVanishingWindows()
{
    std::printf("vanishing windows\n");
    const std::wstring steady = L"Steady window";
    const HWND window = open(steady);
    CHECK(waitFor([&] { return listed(steady); }));
    // Another thread keeps a hundred windows above ours and replaces them, oldest first, as fast as it can: a
    // walk through the list stands on one of them most of the time. Hidden ones, as they come and go far faster.
    std::atomic<bool> stop = false;
    std::atomic<int> churned = 0;
    std::thread churn([&] {
        std::vector<HWND> ring(100);
        for (HWND& window : ring)
            window = open(L"Vanishing window", 0, nullptr, SW_HIDE);
        for (size_t next = 0; !stop; next = (next + 1) % ring.size()) {
            DestroyWindow(ring[next]);
            ring[next] = open(L"Vanishing window", 0, nullptr, SW_HIDE);
            ++churned;
        }
        for (const HWND window : ring)
            DestroyWindow(window);
    });
    waitFor([&] { return churned > 0; });
    int listedCount = 0;
    for (int i = 0; i < 300; ++i) {
        desktop.foregroundTitle();
        if (listed(steady))
            ++listedCount;
    }
    stop = true;
    churn.join();
    CHECK(churned > 0);
    CHECK(listedCount == 300);
    std::printf("  %d windows came and went\n", churned.load());
    DestroyWindow(window);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"ScrivletDesktopTest";
    if (!RegisterClassW(&windowClass))
        return 2;
    filters();
    listsTopFirstInZOrder();
    closedBetweenListingAndChoosing();
    hideAndRestore(false);
    hideAndRestore(true);
    survivesVanishingWindows();
    return Check::result("TestWin32Desktop");
}
