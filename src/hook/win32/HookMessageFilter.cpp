#include "HookMessageFilter.h"

#include "HookModule.h"
#include "JobTracker.h"

HookMessageFilter::HookMessageFilter(WId window, JobTracker& tracker)
    : window(window)
    , tracker(tracker)
{
}

bool HookMessageFilter::isReady() const
{
    return window != 0;
}

bool HookMessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    // A posted message is seen first by the event dispatcher and, unless a filter takes it there, once more in the
    // window procedure; a native modal loop (a menu, a move of the window) hands it straight to the window
    // procedure. Taking it at the first sight counts it once either way.
    if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
        return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    switch (HookModule::messageOf(msg, reinterpret_cast<HWND>(window))) {
    case HookModule::Message::Key:
        tracker.hookKey(static_cast<quint32>(msg.wParam), static_cast<quint32>(msg.lParam));
        break;
    case HookModule::Message::Mouse:
        tracker.hookMouse();
        break;
    case HookModule::Message::Activity:
        tracker.activity();
        break;
    case HookModule::Message::None:
        return false;
    }
    if (result)
        *result = 0;
    return true;
}
