// The main window on the private desktop: the tray icon in tint2, minimising to the tray, the tray's
// double click bringing the window back, and Alt+F5 acting only while a window of the program has the focus.
#include "JobTracker.h"
#include "Tdm.h"
#include "TestSession.h"
#include "WindowSystem.h"
#include "X11TestTools.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace {
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Everything here talks to the private display on a connection of its own.
class XConnection
{
public:
    XConnection()
        : display(XOpenDisplay(nullptr))
    {
        if (display)
            previous = XSetErrorHandler(ignoreErrors);
    }
    ~XConnection()
    {
        if (!display)
            return;
        XSync(display, False);
        XSetErrorHandler(previous);
        XCloseDisplay(display);
    }

    QList<Window> windowList(const char* property)
    {
        QList<Window> result;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, 4096,
                               False, XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && data && format == 32) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                result.append(ids[i]);
        }
        if (data)
            XFree(data);
        return result;
    }

    bool hasProperty(Window window, const char* name)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4, False, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data)
            XFree(data);
        return type != None;
    }

    // The innermost window at a point of the screen.
    Window windowAt(const QPoint& point)
    {
        Window current = DefaultRootWindow(display);
        for (int depth = 0; depth < 16; ++depth) {
            int x = 0;
            int y = 0;
            Window child = 0;
            if (!XTranslateCoordinates(display, DefaultRootWindow(display), current, point.x(), point.y(), &x, &y,
                                       &child)
                || child == None)
                return current;
            current = child;
        }
        return current;
    }

    Display* display = nullptr;

private:
    XErrorHandler previous = nullptr;
};

// X hands every client its own range of ids.
bool sameClient(unsigned long a, unsigned long b)
{
    return (a & ~0x1fffffUL) == (b & ~0x1fffffUL);
}

// A turn of a real event loop that waits: the action list's update pass runs when the loop goes idle.
void idlePass()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

void xdotool(const QStringList& arguments)
{
    QCOMPARE(X11TestTools::run(QStringLiteral("xdotool"), arguments), 0);
}
} // namespace

class TestTrayDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void trayIconPresentAtStart();
    void minimiseGoesToTrayAndClickBringsBack();
    void altF5StartsAReadyJob();
    void altF5InAnotherProgramDoesNothing();

private:
    void makeReady();
    bool ownsActiveWindow();

    // Each window saves and loads its job in a data folder of its own, never in the user's.
    std::unique_ptr<QTemporaryDir> dataHome;
    Tdm* dm = nullptr;
    WindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

void TestTrayDesktop::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    dataHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    session = std::make_unique<TestSession>(Session::platformWindows());
    window = &session->window();
    dm = &session->data();
    windows = &session->windowSystem();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, 20000));
}

void TestTrayDesktop::cleanupTestCase()
{
    if (window)
        session->tracker().aStopExecute();
    session.reset();
    window = nullptr;
}

bool TestTrayDesktop::ownsActiveWindow()
{
    XConnection x;
    const QList<Window> active = x.windowList("_NET_ACTIVE_WINDOW");
    return !active.isEmpty() && active.first() == window->winId();
}

void TestTrayDesktop::trayIconPresentAtStart()
{
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
    QVERIFY(window->trayIcon().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window->trayIcon().geometry().isEmpty(), 20000);
    QCOMPARE(window->trayIcon().toolTip(), session->tracker().trayHint());

    // What sits at the icon's place on the screen is our window, embedded by the tray host.
    XConnection x;
    QVERIFY(x.display);
    QTRY_VERIFY_WITH_TIMEOUT(sameClient(x.windowAt(window->trayIcon().geometry().center()), window->winId()), 20000);
    const Window icon = x.windowAt(window->trayIcon().geometry().center());
    QVERIFY(x.hasProperty(icon, "_XEMBED_INFO"));
    QVERIFY(!x.windowList("_NET_CLIENT_LIST").contains(icon));
}

void TestTrayDesktop::minimiseGoesToTrayAndClickBringsBack()
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->trayIcon().geometry().isEmpty(), 20000);
    XConnection x;
    QTRY_VERIFY_WITH_TIMEOUT(x.windowList("_NET_CLIENT_LIST").contains(window->winId()), 20000);

    xdotool({QStringLiteral("windowminimize"), QString::number(window->winId())});
    // Hidden, and no taskbar entry: the window manager no longer lists it.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!x.windowList("_NET_CLIENT_LIST").contains(window->winId()), 20000);
    QVERIFY(window->trayIcon().isVisible());
    QVERIFY(!window->trayIcon().geometry().isEmpty());

    // A double click on the icon brings the window back in front, in its normal state.
    const QPoint centre = window->trayIcon().geometry().center();
    xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(ownsActiveWindow(), 20000);
    QVERIFY(!window->isMinimized());
    QVERIFY(x.windowList("_NET_CLIENT_LIST").contains(window->winId()));
}

void TestTrayDesktop::makeReady()
{
    JobState& state = session->tracker().state();
    state.docSelected = true;
    state.isRunning = false;
    state.isPaused = false;
    state.isComplete = true;
    idlePass();
    QVERIFY(window->actions().aStart->isEnabled());
}

void TestTrayDesktop::altF5StartsAReadyJob()
{
    makeReady();
    window->TrayIcon1DblClick();
    QTRY_VERIFY_WITH_TIMEOUT(ownsActiveWindow(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 20000);

    QSignalSpy started(window->actions().aStart, &QAction::triggered);
    xdotool({QStringLiteral("key"), QStringLiteral("alt+F5")});
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 20000);
    // The real hook library beside the test: the job runs and the window went to the tray.
    QTRY_VERIFY_WITH_TIMEOUT(session->tracker().state().isRunning, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);

    idlePass();
    window->actions().aStop->trigger();
    QVERIFY(!session->tracker().state().isRunning);
}

void TestTrayDesktop::altF5InAnotherProgramDoesNothing()
{
    makeReady();
    QProcess other;
    other.start(X11TestTools::binDir() + QStringLiteral("/scrivlet-testwindow"),
                {QStringLiteral("--title"), QStringLiteral("Another program")});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(20000));
    const unsigned long otherId = other.readLine().trimmed().toULong();
    QVERIFY(otherId != 0);
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(otherId)});
    {
        XConnection x;
        QTRY_VERIFY_WITH_TIMEOUT(x.windowList("_NET_ACTIVE_WINDOW").value(0) == otherId, 20000);
    }

    QSignalSpy started(window->actions().aStart, &QAction::triggered);
    xdotool({QStringLiteral("key"), QStringLiteral("alt+F5")});
    // A key typed after it arrives at the other program, so Alt+F5 has been delivered before it.
    xdotool({QStringLiteral("type"), QStringLiteral("x")});
    X11TestTools::requestClose(otherId);
    QVERIFY(other.waitForFinished(20000));
    QVERIFY(QString::fromUtf8(other.readAll()).contains(QStringLiteral("typed 1")));
    QTest::qWait(300);
    QCOMPARE(started.count(), 0);
    QVERIFY(!session->tracker().state().isRunning);
}

QTEST_MAIN(TestTrayDesktop)
#include "TestTrayDesktop.moc"
