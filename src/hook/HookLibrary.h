#pragma once

#include "InputHooks.h"

#include <QString>
#include <QtGlobal>

#include <memory>

#ifdef Q_OS_WIN
class HookModule;
#else
#include <QLibrary>
#endif

// Loads ScrivletHook for a running stretch of the clock, the executable's folder first.
class HookLibrary : public InputHooks
{
public:
    // fileName: the library to load; empty for ScrivletHook, the executable's folder first.
    explicit HookLibrary(quintptr window, const QString& fileName = QString());
    ~HookLibrary() override;

    bool StartHooks() override;
    void StopHooks() override;

    bool isLoaded() const;

private:
    quintptr window;
    QString fileName;
#ifdef Q_OS_WIN
    std::unique_ptr<HookModule> module;
#else
    QLibrary hookLibrary;
#endif
};
