#include "ShutdownSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

int ShutdownSignals::writeEnd = -1;

// On Windows a logoff or shutdown asks every window whether the session may end; that is when the job and the
// language are saved, as when the window is closed.
ShutdownSignals::ShutdownSignals(QObject* parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Q_EMIT requested(); });
}

ShutdownSignals::~ShutdownSignals() = default;

void ShutdownSignals::handle(int) { }

void ShutdownSignals::readSignal() { }
