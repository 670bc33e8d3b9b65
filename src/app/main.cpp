#include "AppPaths.h"
#include "DiagnosticLog.h"
#include "Session.h"
#include "ShutdownSignals.h"
#include "SingleInstance.h"
#include "TfScrivlet.h"

#include <QApplication>

#ifndef Q_OS_WIN
#include <X11/Xlib.h>
#endif

#include <cstdio>

namespace {
#ifndef Q_OS_WIN
// Global input and foreign window titles need X: under Wayland (QT_QPA_PLATFORM=wayland is common there) the
// program runs through XWayland all the same, or it would count nothing. Only the windowless test platforms stay.
bool usesX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform != "offscreen" && platform != "minimal";
}

bool xDisplayReachable()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
#endif
} // namespace

int main(int argc, char* argv[])
{
#ifndef Q_OS_WIN
    if (usesX11()) {
        if (!xDisplayReachable()) {
            std::fprintf(stderr,
                         "Scrivlet needs an X display, and none is reachable (DISPLAY is unset or its "
                         "server does not answer).\n");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivlet"));
    // No display name: on X11 Qt would append it to every window's caption, and the captions are exactly the
    // program's texts. The main window's caption is "Scrivlet" all the same.

    // Lets the taskbar tie the window to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Scrivlet"));
    // The tray keeps the program alive while the main window is hidden; closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    DiagnosticLog::setUp(AppPaths::GetPath(AppPaths::ProgramFolder));

    // A second start brings the running program forward instead of saving over its job.
    SingleInstance instance(AppPaths::GetPath(AppPaths::DataFolder));
    if (!instance.acquire()) {
        if (!instance.activateRunning())
            std::fprintf(stderr, "Scrivlet is already running for this data folder.\n");
        DiagnosticLog::finish();
        return 0;
    }

    int exitCode = 0;
    {
        Session session;
        TfScrivlet& window = session.window();
        // A logout or a kill closes the window as its close box does: the job is saved, not lost.
        ShutdownSignals shutdown;
        QObject::connect(&shutdown, &ShutdownSignals::requested, &window, &QWidget::close);
        QObject::connect(&instance, &SingleInstance::activationRequested, &window, &TfScrivlet::bringBack);

        window.show();
        exitCode = app.exec();
    }
    DiagnosticLog::finish();
    return exitCode;
}
