// A stand-in for the reviewer's document: a top-level window with a given title and a text box.
//   scrivlet-testwindow --title T [--transient-for ID] [--minimized] [--unmapped] [--dialog]
// Prints its X window id on stdout once it is shown, and the text box's length at exit.
#include <QApplication>
#include <QCommandLineParser>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("Window title."), QStringLiteral("title"));
    const QCommandLineOption transientOption(QStringLiteral("transient-for"), QStringLiteral("Owner X window id."),
                                             QStringLiteral("id"));
    const QCommandLineOption minimizedOption(QStringLiteral("minimized"), QStringLiteral("Start minimised."));
    const QCommandLineOption unmappedOption(QStringLiteral("unmapped"), QStringLiteral("Create but never map."));
    parser.addOptions({titleOption, transientOption, minimizedOption, unmappedOption});
    parser.addHelpOption();
    parser.process(app);

    QPlainTextEdit editor;
    editor.setWindowTitle(parser.value(titleOption));
    editor.resize(400, 300);
    const WId id = editor.winId();

    if (parser.isSet(transientOption)) {
        Display* display = XOpenDisplay(nullptr);
        if (display) {
            XSetTransientForHint(display, id, parser.value(transientOption).toULong(nullptr, 0));
            XFlush(display);
            XCloseDisplay(display);
        }
    }
    if (parser.isSet(unmappedOption)) {
        // Named but never shown: set the name on the native window directly.
        editor.windowHandle()->setTitle(parser.value(titleOption));
    } else if (parser.isSet(minimizedOption)) {
        editor.showMinimized();
    } else {
        editor.show();
        editor.activateWindow();
    }
    std::printf("%lu\n", static_cast<unsigned long>(id));
    std::fflush(stdout);
    QObject::connect(&app, &QApplication::aboutToQuit,
                     [&editor] { std::printf("typed %lld\n", static_cast<long long>(editor.toPlainText().size())); });
    return app.exec();
}
