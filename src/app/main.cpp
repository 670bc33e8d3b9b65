#include "AppPaths.h"
#include "DiagnosticLog.h"
#include "JobTracker.h"
#include "ShutdownSignals.h"
#include "SingleInstance.h"
#include "Tdm.h"
#include "TfScrivlet.h"
#include "WindowSystem.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QApplication>

#ifndef Q_OS_WIN
#include <X11/Xlib.h>
#endif

#include <cstdio>
#include <memory>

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

    const std::unique_ptr<WindowSystem> windows = WindowSystem::create();
    int exitCode = 0;
    {
        auto dm = std::make_unique<Tdm>();
        auto fScrivlet = std::make_unique<TfScrivlet>(*dm, *windows);
        auto fAbout = std::make_unique<TfAbout>();
        auto fSelectApplication = std::make_unique<TfSelectApplication>();
        auto fEditCnt = std::make_unique<TfEditCnt>();
        auto fEditTime = std::make_unique<TfEditTime>();
        auto fComment = std::make_unique<TfComment>();
        auto fDialog = std::make_unique<TfDialog>();
        fSelectApplication->setWindowSystem(windows.get());
        fAbout->setLanguageSource([&fScrivlet] { return fScrivlet ? fScrivlet->tracker().state().language : 0; });
        fScrivlet->setForms(
            {fAbout.get(), fSelectApplication.get(), fEditCnt.get(), fEditTime.get(), fComment.get(), fDialog.get()});

        // A logout or a kill closes the window as its close box does: the job is saved, not lost.
        ShutdownSignals shutdown;
        QObject::connect(&shutdown, &ShutdownSignals::requested, fScrivlet.get(), &QWidget::close);
        QObject::connect(&instance, &SingleInstance::activationRequested, fScrivlet.get(), &TfScrivlet::bringBack);

        fScrivlet->show();
        exitCode = app.exec();
        // The main window goes first: its destruction removes the hooks.
        fScrivlet.reset();
    }
    DiagnosticLog::finish();
    return exitCode;
}
