// A stand-in for the reviewer's document: a top-level window with a given title and a text box.
//   scrivlet-testwindow --title T [--transient-for ID] [--minimized] [--unmapped] [--dock] [--mark-changes]
// Prints its X window id on stdout once it is shown, and the text box's length at exit. With --mark-changes the
// title reads "*T" while the text has unsaved changes, as editors mark them; Ctrl+S "saves" and takes the mark off.
#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Qt's xcb platform takes -title / --title for itself and removes it from the arguments: read it first.
    QString title;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--title") == 0 || qstrcmp(argv[i], "-title") == 0)
            title = QString::fromLocal8Bit(argv[i + 1]);
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("Window title."),
                                         QStringLiteral("title"));
    const QCommandLineOption transientOption(QStringLiteral("transient-for"), QStringLiteral("Owner X window id."),
                                             QStringLiteral("id"));
    const QCommandLineOption minimizedOption(QStringLiteral("minimized"), QStringLiteral("Start minimised."));
    const QCommandLineOption unmappedOption(QStringLiteral("unmapped"), QStringLiteral("Create but never map."));
    const QCommandLineOption dockOption(QStringLiteral("dock"), QStringLiteral("Typed as a panel (dock)."));
    const QCommandLineOption markOption(QStringLiteral("mark-changes"),
                                        QStringLiteral("\"*\" in the title while changed."));
    parser.addOptions({titleOption, transientOption, minimizedOption, unmappedOption, dockOption, markOption});
    parser.addHelpOption();
    parser.process(app);

    QPlainTextEdit editor;
    editor.setWindowTitle(parser.isSet(titleOption) ? parser.value(titleOption) : title);
    editor.resize(400, 300);
    if (parser.isSet(markOption)) {
        const QString plain = editor.windowTitle();
        QObject::connect(
            editor.document(), &QTextDocument::modificationChanged, &editor,
            [&editor, plain](bool changed) { editor.setWindowTitle(changed ? QLatin1Char('*') + plain : plain); });
        auto* save = new QShortcut(QKeySequence::Save, &editor);
        QObject::connect(save, &QShortcut::activated, &editor, [&editor] { editor.document()->setModified(false); });
    }
    // Qt names its windows only when it shows them: an unmapped window is a bare X window of our own.
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    WId id = 0;
    if (parser.isSet(unmappedOption)) {
        if (display) {
            id = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
            const QByteArray name = editor.windowTitle().toUtf8();
            const auto* bytes = reinterpret_cast<const unsigned char*>(name.constData());
            const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
            XChangeProperty(display, id, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, bytes,
                            static_cast<int>(name.size()));
            XChangeProperty(display, id, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, static_cast<int>(name.size()));
        }
    } else if (parser.isSet(minimizedOption)) {
        id = editor.winId();
        editor.showMinimized();
    } else {
        id = editor.winId();
        editor.show();
        editor.activateWindow();
    }
    // Qt's own connection keeps this in order with its requests: showing a window drops WM_TRANSIENT_FOR,
    // so the hint is set after show().
    if (parser.isSet(transientOption) && display)
        XSetTransientForHint(display, id, parser.value(transientOption).toULong(nullptr, 0));
    // Qt writes its own window type when it shows a window, so the panel type goes on afterwards.
    if (parser.isSet(dockOption) && display) {
        const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display, id, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dock), 1);
    }
    if (display)
        XSync(display, False);
    std::printf("%lu\n", static_cast<unsigned long>(id));
    std::fflush(stdout);
    QObject::connect(&app, &QApplication::aboutToQuit,
                     [&editor] { std::printf("typed %lld\n", static_cast<long long>(editor.toPlainText().size())); });
    return app.exec();
}
