#include "HookMessageFilter.h"

#include "HookModule.h"
#include "JobTracker.h"

HookMessageFilter::HookMessageFilter(quintptr window, JobTracker& tracker)
    : window(window)
    , tracker(tracker)
{
}

bool HookMessageFilter::isReady() const
{
    return window != 0;
}

bool HookMessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!isReady() || eventType != "windows_generic_MSG")
        return false;
    const auto& msg = *static_cast<const MSG*>(message);
    switch (HookModule::messageOf(msg, reinterpret_cast<HWND>(window))) {
    case HookModule::Message::Key:
        tracker.hookKey(static_cast<quint32>(msg.wParam), static_cast<quint32>(msg.lParam));
        return true;
    case HookModule::Message::Mouse:
        tracker.hookMouse();
        return true;
    case HookModule::Message::Activity:
        tracker.activity();
        return true;
    case HookModule::Message::None:
        break;
    }
    return false;
}
