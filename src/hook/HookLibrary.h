#pragma once

#include "InputHooks.h"

#include <QString>
#include <QtGui/qwindowdefs.h>

#ifdef Q_OS_WIN
#include <memory>
class HookModule;
#else
#include <QLibrary>
#endif

// Loads ScrivletHook for a running stretch of the clock, the executable's folder first.
class HookLibrary : public InputHooks
{
public:
    // fileName: the library to load; empty for ScrivletHook, the executable's folder first.
    explicit HookLibrary(WId window, const QString& fileName = QString());
    ~HookLibrary() override;

    bool StartHooks() override;
    void StopHooks() override;

    bool isLoaded() const;

private:
    WId window;
    QString fileName;
#ifdef Q_OS_WIN
    // The Win32 calls, in a part without Qt.
    std::unique_ptr<HookModule> hookLibrary;
#else
    QLibrary hookLibrary;
#endif
};
