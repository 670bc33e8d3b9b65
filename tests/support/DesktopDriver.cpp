#include "DesktopDriver.h"

#include "X11TestTools.h"

#include <X11/Xlib.h>

namespace {
bool xdotool(const QStringList& arguments, QString* output = nullptr)
{
    return X11TestTools::run(QStringLiteral("xdotool"), arguments, output) == 0;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

namespace DesktopDriver {

bool click(unsigned long window, QPoint at, int repeat)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
                    QStringLiteral("80"), QStringLiteral("1")});
}

bool keys(const QStringList& combos)
{
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + combos);
}

bool type(const QString& text, int delayMs)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

bool activate(unsigned long window)
{
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

unsigned long activeWindow()
{
    QString output;
    xdotool({QStringLiteral("getactivewindow")}, &output);
    return output.trimmed().toULong();
}

QString activeTitle()
{
    QString output;
    xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}, &output);
    return output.trimmed();
}

QSize clientSize(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    auto previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes{};
    QSize size;
    if (XGetWindowAttributes(display, window, &attributes))
        size = QSize(attributes.width, attributes.height);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return size;
}

QPoint okButton(unsigned long dialog, int panelHeight)
{
    const QSize size = clientSize(dialog);
    return {size.width() - 121, size.height() - panelHeight / 2};
}

} // namespace DesktopDriver
