#include "X11TestTools.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

QString titleOf(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netWmName, 0, 4096, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        const QString title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        XFree(data);
        if (!title.isEmpty())
            return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const QString title = QString::fromLocal8Bit(name);
        XFree(name);
        return title;
    }
    return QString();
}

void collect(Display* display, Window window, const QString& title, QList<unsigned long>& found, int depth)
{
    if (titleOf(display, window) == title)
        found.append(window);
    if (depth > 3)
        return;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        collect(display, children[i], title, found, depth + 1);
    if (children)
        XFree(children);
}
} // namespace

namespace X11TestTools {

QList<unsigned long> findWindows(const QString& title)
{
    QList<unsigned long> found;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return found;
    auto previous = XSetErrorHandler(ignoreErrors);
    collect(display, DefaultRootWindow(display), title, found, 0);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

unsigned long waitForWindow(const QString& title, int timeoutMs, int minWidth)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        // Of the shown windows with the title, the largest: a tray icon may carry the same name.
        unsigned long best = 0;
        long bestArea = -1;
        if (Display* display = XOpenDisplay(nullptr)) {
            auto previous = XSetErrorHandler(ignoreErrors);
            for (const unsigned long window : findWindows(title)) {
                XWindowAttributes attributes{};
                if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable
                    || attributes.width < minWidth)
                    continue;
                const long area = static_cast<long>(attributes.width) * attributes.height;
                if (area > bestArea) {
                    best = window;
                    bestArea = area;
                }
            }
            XSync(display, False);
            XSetErrorHandler(previous);
            XCloseDisplay(display);
        }
        if (best)
            return best;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return 0;
}

bool requestClose(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

int run(const QString& program, const QStringList& arguments, QString* output, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString binDir()
{
    const QString fromEnvironment = qEnvironmentVariable("SCRIVLET_BIN_DIR");
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnvironment;
}

} // namespace X11TestTools
