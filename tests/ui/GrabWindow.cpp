// Saves a picture of a window, its window-manager frame included, once it is shown.
//   scrivlet-grab --caption T --size WxH --out file.png [--close] [--delay ms]
// (--caption, since Qt on X11 takes -title for itself.)
// Picks the window with the title whose client area has the given size (other windows of the same
// program may carry the same title), waits for it to settle, and optionally asks it to close.
#include "X11TestTools.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The child of the root that holds the window: the frame when a window manager reparented it.
Window topLevelOf(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    Window current = window;
    for (int depth = 0; depth < 16; ++depth) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
    return window;
}

// The managed windows, as the window manager lists them.
QList<Window> clientList(Display* display)
{
    QList<Window> clients;
    const Atom property = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            clients.append(ids[i]);
    }
    if (data)
        XFree(data);
    return clients;
}

QString nameOf(Display* display, Window window)
{
    char* name = nullptr;
    QString title;
    if (XFetchName(display, window, &name) && name) {
        title = QString::fromUtf8(name);
        XFree(name);
    }
    return title;
}

Window findSized(const QString& title, const QSize& size, Window* client)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    auto previous = XSetErrorHandler(ignoreErrors);
    Window found = 0;
    for (Window candidate : clientList(display)) {
        XWindowAttributes attributes{};
        if (nameOf(display, candidate) == title && XGetWindowAttributes(display, candidate, &attributes)
            && attributes.map_state == IsViewable && attributes.width == size.width()
            && attributes.height == size.height()) {
            found = topLevelOf(display, candidate);
            *client = candidate;
            break;
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption titleOption(QStringLiteral("caption"), QStringLiteral("Window title."),
                                         QStringLiteral("text"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Client size WxH."),
                                        QStringLiteral("s"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG file."), QStringLiteral("file"));
    const QCommandLineOption closeOption(QStringLiteral("close"), QStringLiteral("Close the window afterwards."));
    const QCommandLineOption delayOption(QStringLiteral("delay"), QStringLiteral("Settle time in ms."),
                                         QStringLiteral("ms"), QStringLiteral("1500"));
    parser.addOptions({titleOption, sizeOption, outOption, closeOption, delayOption});
    parser.process(app);

    const QStringList wh = parser.value(sizeOption).split(QLatin1Char('x'));
    const QSize size = wh.size() == 2 ? QSize(wh.at(0).toInt(), wh.at(1).toInt()) : QSize();
    Window target = 0;
    Window client = 0;
    QDeadlineTimer deadline(20000);
    while (!target && !deadline.hasExpired()) {
        target = findSized(parser.value(titleOption), size, &client);
        if (!target)
            QThread::msleep(100);
    }
    if (!target) {
        std::fprintf(stderr, "scrivlet-grab: no window found\n");
        return 1;
    }
    QThread::msleep(parser.value(delayOption).toULong());
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(target);
    if (picture.isNull() || !picture.save(parser.value(outOption), "PNG")) {
        std::fprintf(stderr, "scrivlet-grab: could not save the picture\n");
        return 1;
    }
    if (parser.isSet(closeOption))
        X11TestTools::requestClose(client);
    return 0;
}
