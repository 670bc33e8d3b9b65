#include "X11WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

// Everything here runs on an xcb connection of our own: every request that can fail is one with a reply, so an
// error (a window that vanished between two requests) comes back with that reply and never reaches an error
// handler of the process. Errors of the few requests without reply land in our event queue, which is drained.

namespace {

// Enough bytes for 260 UTF-16 units in any of the encodings a title comes in (UTF-8 needs at most 3 bytes per
// unit), with room for the escapes of compound text.
constexpr uint32_t titleLongs = 320;
// No desktop holds more windows than this.
constexpr uint32_t listLongs = 1 << 16;
constexpr int maxTreeDepth = 64;
constexpr uint32_t iconicState = 3;

enum AtomIndex
{
    NetActiveWindow,
    NetClientListStacking,
    NetWmName,
    Utf8String,
    WmState,
    NetWmState,
    NetWmStateHidden,
    NetSupported,
    NetSupportingWmCheck,
    CompoundText,
    NetWmWindowType,
    NetWmWindowTypeDock,
    AtomCount
};

constexpr std::array<const char*, AtomCount> atomNames = {
    "_NET_ACTIVE_WINDOW",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "WM_STATE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "COMPOUND_TEXT",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
};

struct FreeDeleter
{
    void operator()(void* pointer) const { std::free(pointer); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;
using AttributesReply = std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter>;
using TreeReply = std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter>;

// The reply, or null when the request failed; an absent property reads as a reply of type None.
PropertyReply takeProperty(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

AttributesReply takeAttributes(xcb_connection_t* connection, xcb_get_window_attributes_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    AttributesReply reply(xcb_get_window_attributes_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

TreeReply queryTree(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    TreeReply reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), &error));
    std::free(error);
    return reply;
}

// The 32-bit values of a property of the given type; empty when it is absent or of another kind.
std::span<const uint32_t> values32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    return {data, static_cast<size_t>(xcb_get_property_value_length(reply)) / sizeof(uint32_t)};
}

// The bytes of a text property up to its first NUL, as a C string is read.
QByteArrayView bytes8(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const auto length = static_cast<size_t>(xcb_get_property_value_length(reply));
    return QByteArrayView(data, static_cast<qsizetype>(::strnlen(data, length)));
}

// The ISO 8859 part of a compound text segment by the final byte of its designation (ESC - F).
const char* isoRightHalf(char final)
{
    switch (final) {
    case 'A':
        return "ISO-8859-1";
    case 'B':
        return "ISO-8859-2";
    case 'C':
        return "ISO-8859-3";
    case 'D':
        return "ISO-8859-4";
    case 'F':
        return "ISO-8859-7";
    case 'G':
        return "ISO-8859-6";
    case 'H':
        return "ISO-8859-8";
    case 'L':
        return "ISO-8859-5";
    case 'M':
        return "ISO-8859-9";
    case 'b':
        return "ISO-8859-15";
    default:
        return nullptr;
    }
}

// Compound text as old clients write WM_NAME: ASCII and Latin-1 by default, the ISO 8859 right halves and UTF-8
// segments by their escapes. Character sets beyond these read as replacement characters.
QString fromCompoundText(QByteArrayView text)
{
    QString result;
    result.reserve(text.size());
    const char* right = "ISO-8859-1";
    bool leftKnown = true;
    for (qsizetype i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x1b) {
            const QByteArrayView rest = text.sliced(i + 1);
            if (rest.startsWith("%G")) {
                const qsizetype start = i + 3;
                qsizetype end = text.indexOf("\x1b%@", start);
                if (end < 0)
                    end = text.size();
                result += QString::fromUtf8(text.sliced(start, end - start));
                i = std::min(end + 3, text.size());
                continue;
            }
            // ESC, intermediate bytes 0x20-0x2f, one final byte.
            qsizetype end = i + 1;
            while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2f)
                ++end;
            const QByteArrayView intermediates = text.sliced(i + 1, end - i - 1);
            const char final = end < text.size() ? text[end] : '\0';
            if (intermediates == "(")
                leftKnown = final == 'B' || final == 'J';
            else if (intermediates == "-")
                right = isoRightHalf(final);
            else
                right = nullptr;
            i = end + 1;
            continue;
        }
        if (byte == 0x9b) {
            // A direction marker (CSI ... ]): carries no character.
            while (i < text.size() && text[i] != ']')
                ++i;
            ++i;
            continue;
        }
        if (byte < 0x80) {
            result += leftKnown ? QChar(char16_t(byte)) : QChar(QChar::ReplacementCharacter);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0xa0)
            ++end;
        if (end == i) {
            // C1 controls have no place in a title.
            ++i;
            continue;
        }
        QStringDecoder decoder(right ? right : "ISO-8859-1");
        if (right && decoder.isValid())
            result += decoder.decode(text.sliced(i, end - i));
        else
            result += QString(end - i, QChar(QChar::ReplacementCharacter));
        i = end;
    }
    return result;
}

} // namespace

struct X11WindowSystem::Private
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::array<xcb_atom_t, AtomCount> atoms{};

    // What the window manager offers, read afresh on each call: it may start, stop or be replaced at any time.
    struct WindowManager
    {
        bool activeWindow = false;
        bool clientListStacking = false;
        // Some window manager redirects the root's children, EWMH or not.
        bool running = false;
    };

    struct Probe
    {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t wmState;
        xcb_get_property_cookie_t netWmState;
        xcb_get_property_cookie_t transientFor;
        xcb_get_property_cookie_t netWmName;
        xcb_get_property_cookie_t wmName;
        xcb_get_property_cookie_t windowType;
    };
    // Kept between calls so that a tick allocates no buffers of its own.
    std::vector<xcb_window_t> candidates;
    std::vector<Probe> probes;
    // What the last call found, guessed again at the next one: a tick then waits for the server only once.
    xcb_window_t lastCheckWindow = XCB_NONE;
    xcb_window_t lastActiveWindow = XCB_NONE;
    // Under an EWMH window manager the server tells us of every change that could alter the answer (the active
    // window, the window manager's own properties, the active window's title or its end), so the title read
    // last stands until such a report arrives, and an unchanged desktop costs no question at all.
    bool rootWatched = false;
    xcb_window_t watchedWindow = XCB_NONE;
    xcb_window_t watchedCheck = XCB_NONE;
    bool titleKnown = false;
    xcb_window_t knownWindow = XCB_NONE;
    QString knownTitle;

    ~Private() { disconnect(); }

    bool connect()
    {
        if (connection && !xcb_connection_has_error(connection))
            return true;
        disconnect();
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            disconnect();
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem) {
            disconnect();
            return false;
        }
        root = screens.data->root;
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(atomNames[i])), atomNames[i]);
        for (int i = 0; i < AtomCount; ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            atoms[i] = reply ? reply->atom : XCB_NONE;
            std::free(reply);
        }
        return !xcb_connection_has_error(connection);
    }

    void disconnect()
    {
        if (connection)
            xcb_disconnect(connection);
        connection = nullptr;
        root = XCB_NONE;
        lastCheckWindow = XCB_NONE;
        lastActiveWindow = XCB_NONE;
        rootWatched = false;
        watchedWindow = XCB_NONE;
        watchedCheck = XCB_NONE;
        titleKnown = false;
    }

    // Whether a report from the server may change the foreground title. Errors count too: they come from
    // requests without reply, such as watching a window that has just gone.
    bool changesForeground(const xcb_generic_event_t* event) const
    {
        switch (event->response_type & 0x7f) {
        case 0:
            return true;
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == root)
                return notify->atom == atoms[NetActiveWindow] || notify->atom == atoms[NetSupportingWmCheck]
                    || notify->atom == atoms[NetSupported];
            return notify->window == watchedWindow
                && (notify->atom == atoms[NetWmName] || notify->atom == XCB_ATOM_WM_NAME);
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            return notify->window == watchedWindow || notify->window == watchedCheck;
        }
        default:
            return false;
        }
    }

    // Takes in what the server reported (and the errors of requests without reply), forgets the known title
    // when any of it concerns the foreground, and notices a lost connection, to reconnect on the next call.
    void settle()
    {
        if (!connection)
            return;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if (changesForeground(event))
                titleKnown = false;
            // A window's selections end with it, and its id may come back as another client's window.
            if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
                const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
                if (gone == watchedWindow)
                    watchedWindow = XCB_NONE;
                if (gone == watchedCheck)
                    watchedCheck = XCB_NONE;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            disconnect();
    }

    void selectEvents(xcb_window_t window, uint32_t mask)
    {
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    }

    // Asks for reports on a window from now on, and for none on the one watched before. Sent ahead of the
    // questions about the window, so that a change after its answer is reported.
    void watch(xcb_window_t& watched, xcb_window_t window, uint32_t mask)
    {
        if (window == watched)
            return;
        if (watched != XCB_NONE)
            selectEvents(watched, XCB_EVENT_MASK_NO_EVENT);
        watched = window;
        if (window != XCB_NONE)
            selectEvents(window, mask);
    }

    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t longs)
    {
        return xcb_get_property(connection, 0, window, property, type, 0, longs);
    }

    PropertyReply property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t longs)
    {
        return takeProperty(connection, requestProperty(window, property, type, longs));
    }

    // The window manager's questions, sent without waiting for the answers, so that a caller can send its own
    // beside them and wait once for all. The check window of the last call is asked about at once too: it is
    // nearly always still the same, which saves the round trip that waits for its echo.
    struct WindowManagerQuery
    {
        xcb_get_property_cookie_t check;
        xcb_get_property_cookie_t supported;
        xcb_get_window_attributes_cookie_t rootAttributes;
        xcb_window_t guessedCheck = XCB_NONE;
        xcb_get_property_cookie_t guessedEcho{};
    };

    WindowManagerQuery askWindowManager()
    {
        WindowManagerQuery query;
        query.check = requestProperty(root, atoms[NetSupportingWmCheck], XCB_ATOM_WINDOW, 1);
        query.supported = requestProperty(root, atoms[NetSupported], XCB_ATOM_ATOM, 4096);
        query.rootAttributes = xcb_get_window_attributes(connection, root);
        query.guessedCheck = lastCheckWindow;
        if (query.guessedCheck != XCB_NONE)
            query.guessedEcho = requestProperty(query.guessedCheck, atoms[NetSupportingWmCheck], XCB_ATOM_WINDOW, 1);
        return query;
    }

    WindowManager windowManager() { return windowManager(askWindowManager()); }

    WindowManager windowManager(const WindowManagerQuery& query)
    {
        const PropertyReply check = takeProperty(connection, query.check);
        const PropertyReply supported = takeProperty(connection, query.supported);
        const AttributesReply rootAttributes = takeAttributes(connection, query.rootAttributes);
        PropertyReply guessedEcho;
        if (query.guessedCheck != XCB_NONE)
            guessedEcho = takeProperty(connection, query.guessedEcho);

        WindowManager wm;
        lastCheckWindow = XCB_NONE;
        wm.running = rootAttributes && (rootAttributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
        // A window manager that has gone leaves its properties on the root; its check window goes with it.
        const auto checkWindow = values32(check.get(), XCB_ATOM_WINDOW);
        if (!wm.running || checkWindow.empty() || checkWindow[0] == XCB_NONE)
            return wm;
        // The guess was asked after the root's property, so it answers for the window named there.
        const PropertyReply echo = checkWindow[0] == query.guessedCheck
            ? std::move(guessedEcho)
            : property(checkWindow[0], atoms[NetSupportingWmCheck], XCB_ATOM_WINDOW, 1);
        const auto echoed = values32(echo.get(), XCB_ATOM_WINDOW);
        if (echoed.empty() || echoed[0] != checkWindow[0])
            return wm;
        lastCheckWindow = checkWindow[0];
        for (const uint32_t atom : values32(supported.get(), XCB_ATOM_ATOM)) {
            if (atom == atoms[NetActiveWindow])
                wm.activeWindow = true;
            else if (atom == atoms[NetClientListStacking])
                wm.clientListStacking = true;
        }
        return wm;
    }

    bool hasWmState(xcb_window_t window)
    {
        const PropertyReply state = property(window, atoms[WmState], atoms[WmState], 2);
        return state && state->type == atoms[WmState];
    }

    // The client window inside a frame of a reparenting window manager: the one that carries WM_STATE.
    xcb_window_t clientOf(xcb_window_t frame, int depth = 0)
    {
        if (hasWmState(frame))
            return frame;
        if (depth >= 3)
            return XCB_NONE;
        const TreeReply tree = queryTree(connection, frame);
        if (!tree)
            return XCB_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
            if (const xcb_window_t client = clientOf(children[i], depth + 1))
                return client;
        }
        return XCB_NONE;
    }

    // The top-level window holding the window, climbing the tree to the child of the root.
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        for (int i = 0; i < maxTreeDepth && window != XCB_NONE && window != root; ++i) {
            const TreeReply tree = queryTree(connection, window);
            if (!tree)
                return XCB_NONE;
            if (tree->parent == root)
                return window;
            window = tree->parent;
        }
        return XCB_NONE;
    }

    QString titleFrom(const xcb_get_property_reply_t* netWmName, const xcb_get_property_reply_t* wmName) const
    {
        if (netWmName && netWmName->type == atoms[Utf8String]) {
            const QString title = cut(QString::fromUtf8(bytes8(netWmName)));
            if (!title.isEmpty())
                return title;
        }
        if (!wmName || wmName->type == XCB_NONE)
            return QString();
        const QByteArrayView text = bytes8(wmName);
        if (wmName->type == atoms[Utf8String])
            return cut(QString::fromUtf8(text));
        if (wmName->type == atoms[CompoundText])
            return cut(fromCompoundText(text));
        return cut(QString::fromLatin1(text));
    }

    struct TitleQuery
    {
        xcb_get_property_cookie_t netWmName;
        xcb_get_property_cookie_t wmName;
    };

    TitleQuery askTitle(xcb_window_t window)
    {
        return {requestProperty(window, atoms[NetWmName], atoms[Utf8String], titleLongs),
                requestProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, titleLongs)};
    }

    QString title(const TitleQuery& query)
    {
        const PropertyReply netWmName = takeProperty(connection, query.netWmName);
        const PropertyReply wmName = takeProperty(connection, query.wmName);
        return titleFrom(netWmName.get(), wmName.get());
    }

    // The server answers in the order asked and may write the answers one by one. Waiting first for the answer
    // to one more question, asked last, takes them all in with one wake-up of this thread instead of one each.
    void awaitAnswers() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    void forget(const TitleQuery& query)
    {
        xcb_discard_reply(connection, query.netWmName.sequence);
        xcb_discard_reply(connection, query.wmName.sequence);
    }

    QString title(xcb_window_t window) { return title(askTitle(window)); }

    // A title buffer of 261 UTF-16 units: at most 260 units, and no half of a surrogate pair.
    static QString cut(QString title)
    {
        if (title.size() > maxTitleLength) {
            title.truncate(maxTitleLength);
            if (title.back().isHighSurrogate())
                title.chop(1);
        }
        return title;
    }

    // The foreground window as last read, while nothing reported since can have changed it.
    std::optional<Window> knownForegroundWindow() const
    {
        return titleKnown ? std::optional<Window>(Window{knownWindow, knownTitle}) : std::nullopt;
    }

    Window foregroundWindow()
    {
        // Everything goes out in one go and is waited for once. Beside the window manager's questions, the
        // active window and the title of the window that was active last time, which nearly always still is; only
        // a change of window costs a second round trip. The reports are asked for before the questions they
        // guard, so that no change falls between an answer and its report.
        if (!rootWatched) {
            selectEvents(root, XCB_EVENT_MASK_PROPERTY_CHANGE);
            rootWatched = true;
        }
        const WindowManagerQuery query = askWindowManager();
        const auto activeCookie = requestProperty(root, atoms[NetActiveWindow], XCB_ATOM_WINDOW, 1);
        const xcb_window_t guessed = lastActiveWindow;
        // The guess's answer stands only if its changes were already being reported when it was asked.
        const bool guessWatched = guessed != XCB_NONE && guessed == watchedWindow;
        TitleQuery guessedTitle{};
        if (guessed != XCB_NONE)
            guessedTitle = askTitle(guessed);
        awaitAnswers();
        const WindowManager wm = windowManager(query);
        const PropertyReply active = takeProperty(connection, activeCookie);
        const auto activeWindow = values32(active.get(), XCB_ATOM_WINDOW);
        lastActiveWindow = wm.activeWindow && !activeWindow.empty() ? activeWindow[0] : XCB_NONE;
        const bool guessHolds = guessWatched && lastActiveWindow == guessed;
        if (guessed != XCB_NONE && !guessHolds)
            forget(guessedTitle);
        if (wm.activeWindow) {
            // The window manager's end is the end of its check window.
            watch(watchedCheck, lastCheckWindow, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            watch(watchedWindow, lastActiveWindow, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            // Read after the active window, so the guess holds the title of the window that is active now.
            knownTitle = lastActiveWindow == XCB_NONE ? QString()
                : guessHolds                          ? title(guessedTitle)
                                                      : title(lastActiveWindow);
            knownWindow = lastActiveWindow;
            titleKnown = true;
            return {knownWindow, knownTitle};
        }
        // Without the active window of a window manager nothing reports a change of focus: asked every time.
        watch(watchedCheck, XCB_NONE, 0);
        watch(watchedWindow, XCB_NONE, 0);
        xcb_get_input_focus_reply_t* focusReply
            = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        xcb_window_t focus = focusReply ? focusReply->focus : XCB_NONE;
        std::free(focusReply);
        if (focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
            // Keys go to the window under the pointer.
            xcb_query_pointer_reply_t* pointer
                = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
            focus = pointer ? pointer->child : XCB_NONE;
            std::free(pointer);
        }
        const xcb_window_t topLevel = topLevelOf(focus);
        if (topLevel == XCB_NONE)
            return {};
        const xcb_window_t client = wm.running ? clientOf(topLevel) : topLevel;
        const xcb_window_t window = client != XCB_NONE ? client : topLevel;
        return {window, title(window)};
    }

    // The candidates from the top of the stacking order down; false when the list cannot be had.
    bool collectCandidates(const WindowManager& wm)
    {
        candidates.clear();
        if (wm.clientListStacking) {
            const PropertyReply list = property(root, atoms[NetClientListStacking], XCB_ATOM_WINDOW, listLongs);
            if (!list)
                return false;
            const auto windows = values32(list.get(), XCB_ATOM_WINDOW);
            candidates.assign(windows.rbegin(), windows.rend());
            return true;
        }
        const TreeReply tree = queryTree(connection, root);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        // Children come bottom first.
        probes.clear();
        for (int i = count - 1; i >= 0; --i)
            probes.push_back({children[i], xcb_get_window_attributes(connection, children[i]), {}, {}, {}, {}, {}, {}});
        for (const Probe& probe : probes) {
            const AttributesReply attributes = takeAttributes(connection, probe.attributes);
            if (!attributes || attributes->override_redirect || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
                continue;
            // Under a window manager without EWMH the children of the root are frames around the clients.
            const xcb_window_t client = wm.running ? clientOf(probe.window) : XCB_NONE;
            candidates.push_back(client != XCB_NONE ? client : probe.window);
        }
        return true;
    }

    std::optional<QList<Window>> topLevelWindows()
    {
        const WindowManager wm = windowManager();
        if (!collectCandidates(wm))
            return std::nullopt;
        // Every question about every candidate goes out at once; the answers are read in the same order.
        probes.clear();
        for (const xcb_window_t window : candidates) {
            probes.push_back({window, xcb_get_window_attributes(connection, window),
                              requestProperty(window, atoms[WmState], atoms[WmState], 2),
                              requestProperty(window, atoms[NetWmState], XCB_ATOM_ATOM, 64),
                              requestProperty(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1),
                              requestProperty(window, atoms[NetWmName], atoms[Utf8String], titleLongs),
                              requestProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, titleLongs),
                              requestProperty(window, atoms[NetWmWindowType], XCB_ATOM_ATOM, 16)});
        }
        QList<Window> windows;
        for (const Probe& probe : probes) {
            const AttributesReply attributes = takeAttributes(connection, probe.attributes);
            const PropertyReply wmState = takeProperty(connection, probe.wmState);
            const PropertyReply netWmState = takeProperty(connection, probe.netWmState);
            const PropertyReply transientFor = takeProperty(connection, probe.transientFor);
            const PropertyReply netWmName = takeProperty(connection, probe.netWmName);
            const PropertyReply wmName = takeProperty(connection, probe.wmName);
            const PropertyReply windowType = takeProperty(connection, probe.windowType);
            if (!attributes)
                continue; // gone meanwhile
            // Panels and taskbars hold no document: they are not offered.
            const auto types = values32(windowType.get(), XCB_ATOM_ATOM);
            if (std::find(types.begin(), types.end(), atoms[NetWmWindowTypeDock]) != types.end())
                continue;
            bool shown = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
            // Minimised means something only where a window manager keeps the icon.
            if (!shown && (wm.running || wm.clientListStacking)) {
                const auto state = values32(wmState.get(), atoms[WmState]);
                const auto netState = values32(netWmState.get(), XCB_ATOM_ATOM);
                shown = (!state.empty() && state[0] == iconicState)
                    || std::find(netState.begin(), netState.end(), atoms[NetWmStateHidden]) != netState.end();
            }
            const auto owner = values32(transientFor.get(), XCB_ATOM_WINDOW);
            if (!shown || (!owner.empty() && owner[0] != XCB_NONE))
                continue;
            const QString title = titleFrom(netWmName.get(), wmName.get());
            if (!title.isEmpty())
                windows.append({probe.window, title});
        }
        return windows;
    }

    bool exists(xcb_window_t window)
    {
        return takeAttributes(connection, xcb_get_window_attributes(connection, window)) != nullptr;
    }

    void activate(xcb_window_t window)
    {
        const WindowManager wm = windowManager();
        if (wm.activeWindow) {
            // Source 2, as a pager asks: the window manager's focus-stealing guard does not apply to it.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = atoms[NetActiveWindow];
            message.data.data32[0] = 2;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        } else {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        }
        // A round trip, so that a failure arrives now and is drained with the rest.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
};

X11WindowSystem::X11WindowSystem()
    : d(std::make_unique<Private>())
{
}

X11WindowSystem::~X11WindowSystem() = default;

QString X11WindowSystem::foregroundTitle()
{
    return foregroundWindow().title;
}

WindowSystem::Window X11WindowSystem::foregroundWindow()
{
    d->settle();
    if (!d->connect())
        return {};
    if (std::optional<Window> known = d->knownForegroundWindow())
        return *known;
    Window window = d->foregroundWindow();
    d->settle();
    return window;
}

std::optional<QStringList> X11WindowSystem::topLevelTitles()
{
    const std::optional<QList<Window>> windows = topLevelWindows();
    if (!windows)
        return std::nullopt;
    QStringList titles;
    for (const Window& window : *windows)
        titles.append(window.title);
    return titles;
}

std::optional<QList<WindowSystem::Window>> X11WindowSystem::topLevelWindows()
{
    if (!d->connect())
        return std::nullopt;
    std::optional<QList<Window>> windows = d->topLevelWindows();
    d->settle();
    return windows;
}

bool X11WindowSystem::windowExists(quint64 id)
{
    if (id == 0 || id > 0xffffffffULL || !d->connect())
        return false;
    const bool exists = d->exists(static_cast<xcb_window_t>(id));
    d->settle();
    return exists;
}

void X11WindowSystem::hideWindow(QWindow* window)
{
    if (window)
        window->hide();
}

void X11WindowSystem::restoreAndRaise(QWindow* window)
{
    if (!window)
        return;
    const Qt::WindowStates before = window->windowStates();
    window->showNormal();
    // A widget learns its state from the window system's reports, and the window system may not report a return
    // from a minimise it never reported: tell the widget now, or it would go on believing it is minimised.
    QWindowStateChangeEvent changed(before);
    QCoreApplication::sendEvent(window, &changed);
    window->raise();
    window->requestActivate();
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !d->connect())
        return;
    // Our request must reach the server after Qt's map, or the window manager would not know the window yet.
    xcb_connection_t* qtConnection = x11->connection();
    std::free(xcb_get_input_focus_reply(qtConnection, xcb_get_input_focus(qtConnection), nullptr));
    d->activate(static_cast<xcb_window_t>(window->winId()));
    d->settle();
#endif
}
