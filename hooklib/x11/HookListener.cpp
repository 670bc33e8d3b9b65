#include "HookListener.h"

#include "KeyboardTracker.h"
#include "ScrivletHook.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <span>
#include <sys/eventfd.h>
#include <unistd.h>

// The hook speaks XCB rather than Xlib: Xlib's error handler is one for the whole process, and its
// default ends the process, so a vanished target window (BadWindow) on our connection could take the
// program down or disturb the error handling of the program's own connections. On XCB an error is
// just one more event on this connection, which the thread reads and drops.
#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>
// xkb.h names a struct member "explicit", which C++ reserves.
#define explicit explicitComponents
#include <xcb/xkb.h>
#undef explicit

namespace {
// Motion and wheel say only "the user is here": a few messages a second are plenty.
constexpr long pointerIntervalNs = 250'000'000;
// The category of an XRecord reply that carries recorded events.
constexpr std::uint8_t recordFromServer = 0;

template <typename Reply> struct ReplyDeleter
{
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, ReplyDeleter<Reply>>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool hasExtension(xcb_connection_t* connection, xcb_extension_t* extension, std::uint8_t* opcode = nullptr)
{
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, extension);
    if (!data || !data->present)
        return false;
    if (opcode)
        *opcode = data->major_opcode;
    return true;
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}
} // namespace

struct HookListener::Session
{
    ~Session()
    {
        if (recordData)
            xcb_disconnect(recordData);
        if (connection)
            xcb_disconnect(connection);
        if (wakeFd >= 0)
            close(wakeFd);
    }

    struct Message
    {
        bool key;
        std::uint32_t wParam;
        std::uint32_t lParam;
    };

    bool connect(Source source);
    bool selectXInput();
    bool selectXkbState();
    bool enableRecord();
    void readKeymap();
    void dropHeld(bool key);

    xcb_connection_t* connection = nullptr; // requests, XInput events, and the messages we send
    xcb_connection_t* recordData = nullptr; // the XRecord fallback's data stream
    unsigned int recordSequence = 0;
    std::uint8_t xinputOpcode = 0;
    std::uint8_t xkbEventBase = 0;
    bool xkbState = false; // Alt from XKB state notifications; else from key presses and releases
    xcb_window_t root = XCB_NONE;
    xcb_atom_t hookKeyAtom = XCB_ATOM_NONE;
    xcb_atom_t hookMouseAtom = XCB_ATOM_NONE;
    int wakeFd = -1;
    std::atomic<bool> finished{false};
    long long lastPointerNs = 0;
    KeyboardTracker keyboard;
    // The messages held back for the next burst (guarded by HookListener::sending).
    std::array<Message, bufferCapacity> held{};
    std::size_t heldCount = 0;
    long long firstHeldNs = 0;
};

void HookListener::Session::dropHeld(bool key)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < heldCount; ++i) {
        if (held[i].key != key)
            held[kept++] = held[i];
    }
    heldCount = kept;
}

bool HookListener::Session::connect(Source source)
{
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0)
        return false;
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return false;
    root = screens.data->root;
    hookKeyAtom = internAtom(connection, SCRIVLET_ATOM_HOOKKEY);
    hookMouseAtom = internAtom(connection, SCRIVLET_ATOM_HOOKMOUSE);
    if (hookKeyAtom == XCB_ATOM_NONE || hookMouseAtom == XCB_ATOM_NONE)
        return false;
    readKeymap();
    if (source == Source::Automatic && selectXInput())
        return true;
    return enableRecord();
}

bool HookListener::Session::selectXInput()
{
    if (!hasExtension(connection, &xcb_input_id, &xinputOpcode))
        return false;
    xkbState = selectXkbState();
    // 2.2 or later: raw events then reach us during grabs too.
    const ReplyPtr<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2)
        return false;
    struct
    {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    // Key releases only where XKB cannot tell us the Alt state: they would double the wake-ups per key.
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS
        | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    if (!xkbState)
        mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
    const ReplyPtr<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head)));
    return !error;
}

bool HookListener::Session::selectXkbState()
{
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    const ReplyPtr<xcb_xkb_use_extension_reply_t> use(
        xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
    if (!use || !use->supported)
        return false;
    xkbEventBase = xkb->first_event;
    // Only changes of the held modifiers wake us, which is Alt, Shift, Ctrl... going down or up, never an
    // ordinary key. Map changes for the keysyms and the modifier map.
    constexpr std::uint16_t heldModifiers = XCB_XKB_STATE_PART_MODIFIER_BASE;
    constexpr std::uint16_t maps = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events_details_t details{};
    details.affectState = heldModifiers;
    details.stateDetails = heldModifiers;
    const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
        connection,
        xcb_xkb_select_events_aux_checked(connection, XCB_XKB_ID_USE_CORE_KBD,
                                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY, 0, 0, maps,
                                          maps, &details)));
    if (error)
        return false;
    // Read after selecting, so no change falls between the two.
    const ReplyPtr<xcb_xkb_get_state_reply_t> state(
        xcb_xkb_get_state_reply(connection, xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!state)
        return false;
    keyboard.setModifierState(state->baseMods);
    return true;
}

bool HookListener::Session::enableRecord()
{
    if (!hasExtension(connection, &xcb_record_id))
        return false;
    const xcb_record_context_t context = xcb_generate_id(connection);
    xcb_record_range_t range{};
    range.device_events.first = XCB_KEY_PRESS;
    range.device_events.last = XCB_MOTION_NOTIFY;
    const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
    const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_record_create_context_checked(connection, context, 0, 1, 1, &clients, &range)));
    if (error)
        return false;
    // An enabled context answers with a stream of replies, which ties up its connection: a second one.
    recordData = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(recordData))
        return false;
    recordSequence = xcb_record_enable_context(recordData, context).sequence;
    return xcb_flush(recordData) > 0;
}

void HookListener::Session::readKeymap()
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t first = setup->min_keycode;
    const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const ReplyPtr<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first, count), nullptr));
    std::array<std::uint32_t, KeyboardTracker::keycodeCount> keysyms{};
    if (reply && reply->keysyms_per_keycode > 0) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
        for (int i = 0; i < count; ++i) {
            const int index = i * reply->keysyms_per_keycode; // group 1, level 1
            if (index < length && first + i < static_cast<int>(keysyms.size()))
                keysyms[static_cast<std::size_t>(first + i)] = syms[index];
        }
    }
    keyboard.setKeymap(keysyms);

    const ReplyPtr<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (modifiers) {
        const std::span<const std::uint8_t> keycodes(
            xcb_get_modifier_mapping_keycodes(modifiers.get()),
            static_cast<std::size_t>(xcb_get_modifier_mapping_keycodes_length(modifiers.get())));
        keyboard.setModifierMap(keycodes, modifiers->keycodes_per_modifier);
    }
}

HookListener::HookListener(Source source, std::chrono::milliseconds holdTime)
    : source(source)
    , holdNs(std::chrono::duration_cast<std::chrono::nanoseconds>(holdTime).count())
{
}

HookListener::~HookListener()
{
    std::lock_guard lock(control);
    stop();
}

void HookListener::setKeyWindow(std::uint32_t window)
{
    setWindow(keyWindow, window);
}

void HookListener::setMouseWindow(std::uint32_t window)
{
    setWindow(mouseWindow, window);
}

bool HookListener::isRunning() const
{
    std::lock_guard lock(control);
    return session && !session->finished;
}

void HookListener::setWindow(std::uint32_t& target, std::uint32_t window)
{
    std::lock_guard lock(control);
    {
        std::lock_guard sendLock(sending);
        if (target != window && session)
            session->dropHeld(&target == &keyWindow);
        target = window;
    }
    const bool wanted = keyWindow != 0 || mouseWindow != 0;
    // A thread that lost its connection has ended on its own; the next call starts afresh.
    if (!wanted || (session && session->finished))
        stop();
    if (wanted && !session)
        start();
}

bool HookListener::start()
{
    auto fresh = std::make_unique<Session>();
    if (!fresh->connect(source))
        return false;
    try {
        thread = std::thread(&HookListener::run, this, std::ref(*fresh));
    } catch (...) {
        return false;
    }
    session = std::move(fresh);
    return true;
}

void HookListener::stop()
{
    if (!session)
        return;
    const std::uint64_t one = 1;
    if (write(session->wakeFd, &one, sizeof one) < 0) {
        // The counter cannot overflow from one write; nothing else can fail here.
    }
    if (thread.joinable())
        thread.join();
    session.reset();
}

void HookListener::run(Session& session)
{
    std::array<pollfd, 3> fds{};
    fds[0] = {session.wakeFd, POLLIN, 0};
    fds[1] = {xcb_get_file_descriptor(session.connection), POLLIN, 0};
    nfds_t count = 2;
    if (session.recordData) {
        fds[2] = {xcb_get_file_descriptor(session.recordData), POLLIN, 0};
        count = 3;
    }
    for (;;) {
        // xcb reads everything the socket holds into its queue: one wake-up drains a burst of events.
        while (xcb_generic_event_t* event = xcb_poll_for_event(session.connection)) {
            handleEvent(session, event);
            std::free(event);
        }
        if (xcb_connection_has_error(session.connection))
            break;
        if (session.recordData) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            bool ended = false;
            while (xcb_poll_for_reply(session.recordData, session.recordSequence, &reply, &error)) {
                std::free(error);
                if (!reply) {
                    ended = true;
                    break;
                }
                auto* record = static_cast<xcb_record_enable_context_reply_t*>(reply);
                if (record->category == recordFromServer)
                    handleRecord(session, xcb_record_enable_context_data(record),
                                 static_cast<std::size_t>(xcb_record_enable_context_data_length(record)));
                std::free(reply);
            }
            if (ended || xcb_connection_has_error(session.recordData))
                break;
        }
        // While a burst is held, only the stop signal is watched: the X events wait in the socket and are
        // read in one go when the burst is due, so a burst costs this thread one wake-up, not one per key.
        // Events that come in meanwhile join the burst, so none waits longer than the first one.
        int timeoutMs = -1;
        nfds_t watched = count;
        {
            std::lock_guard lock(sending);
            if (session.heldCount > 0) {
                const long long left = session.firstHeldNs + holdNs - monotonicNs();
                if (left <= 0) {
                    sendHeld(session);
                } else {
                    timeoutMs = static_cast<int>((left + 999'999) / 1'000'000);
                    watched = 1;
                }
            }
        }
        if (poll(fds.data(), watched, timeoutMs) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
    }
    session.finished = true;
}

void HookListener::handleEvent(Session& session, const void* event)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    const std::uint8_t type = generic->response_type & 0x7f;
    // type 0 is an error, most likely a target window that is gone: nothing to do.
    if (session.xkbState && type == session.xkbEventBase) {
        // All XKB events share one type; the second byte tells which.
        switch (static_cast<const std::uint8_t*>(event)[1]) {
        case XCB_XKB_STATE_NOTIFY:
            session.keyboard.setModifierState(static_cast<const xcb_xkb_state_notify_event_t*>(event)->baseMods);
            break;
        case XCB_XKB_MAP_NOTIFY:
            session.readKeymap();
            break;
        default:
            break;
        }
        return;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        // The keysyms or the modifier map, which says which modifiers are Alt.
        if (static_cast<const xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER)
            session.readKeymap();
        return;
    }
    if (type != XCB_GE_GENERIC)
        return;
    const auto* extension = static_cast<const xcb_ge_generic_event_t*>(event);
    if (extension->extension != session.xinputOpcode)
        return;
    const auto* raw = static_cast<const xcb_input_raw_key_press_event_t*>(event);
    switch (extension->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
        keyPress(session, raw->detail);
        break;
    case XCB_INPUT_RAW_KEY_RELEASE:
        session.keyboard.keyUp(raw->detail);
        break;
    case XCB_INPUT_RAW_BUTTON_PRESS:
        buttonPress(session, raw->detail);
        break;
    case XCB_INPUT_RAW_MOTION:
        motion(session);
        break;
    default:
        break;
    }
}

void HookListener::handleRecord(Session& session, const std::uint8_t* data, std::size_t length)
{
    // Core device events, 32 bytes each: the type, then the keycode or button.
    for (std::size_t offset = 0; offset + 32 <= length; offset += 32) {
        const std::uint8_t type = data[offset] & 0x7f;
        const std::uint8_t detail = data[offset + 1];
        switch (type) {
        case XCB_KEY_PRESS:
            keyPress(session, detail);
            break;
        case XCB_KEY_RELEASE:
            session.keyboard.keyUp(detail);
            break;
        case XCB_BUTTON_PRESS:
            buttonPress(session, detail);
            break;
        case XCB_MOTION_NOTIFY:
            motion(session);
            break;
        default:
            break;
        }
    }
}

void HookListener::keyPress(Session& session, std::uint32_t keycode)
{
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
    if (session.keyboard.press(keycode, wParam, lParam))
        deliver(session, true, wParam, lParam);
    if (!session.xkbState)
        session.keyboard.keyDown(keycode);
}

void HookListener::buttonPress(Session& session, std::uint32_t button)
{
    // Buttons 4 to 7 are the wheel, which comes in bursts like motion.
    if (button >= 4 && button <= 7)
        motion(session);
    else
        deliver(session, false, 0, 0);
}

void HookListener::motion(Session& session)
{
    const long long now = monotonicNs();
    if (now - session.lastPointerNs < pointerIntervalNs)
        return;
    session.lastPointerNs = now;
    deliver(session, false, 0, 0);
}

void HookListener::deliver(Session& session, bool key, std::uint32_t wParam, std::uint32_t lParam)
{
    std::lock_guard lock(sending);
    if ((key ? keyWindow : mouseWindow) == 0)
        return;
    if (session.heldCount == 0)
        session.firstHeldNs = monotonicNs();
    session.held[session.heldCount++] = Session::Message{key, wParam, lParam};
    if (session.heldCount == session.held.size())
        sendHeld(session);
}

void HookListener::sendHeld(Session& session)
{
    // Called with sending held.
    for (std::size_t i = 0; i < session.heldCount; ++i) {
        const Session::Message& held = session.held[i];
        const std::uint32_t window = held.key ? keyWindow : mouseWindow;
        if (window == 0)
            continue;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = held.key ? session.hookKeyAtom : session.hookMouseAtom;
        message.data.data32[0] = held.wParam;
        message.data.data32[1] = held.lParam;
        xcb_send_event(session.connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    }
    session.heldCount = 0;
    xcb_flush(session.connection);
}
