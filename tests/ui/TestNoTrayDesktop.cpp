// The main window on a desktop without a tray host: minimising and Start must not leave a window that
// nothing can bring back.
#include "JobTracker.h"
#include "Tdm.h"
#include "TestSession.h"
#include "WindowSystem.h"
#include "X11TestTools.h"

#include <QAction>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Whether the window manager still lists the window, as a taskbar would.
bool listed(unsigned long window)
{
    QString output;
    X11TestTools::run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")}, &output);
    return output.contains(QStringLiteral("0x%1").arg(window, 0, 16));
}
} // namespace

class TestNoTrayDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void minimiseStaysOnTheTaskbar();
    void startMinimisesInsteadOfHiding();

private:
    // Each window saves and loads its job in a data folder of its own, never in the user's.
    std::unique_ptr<QTemporaryDir> dataHome;
    Tdm* dm = nullptr;
    WindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

void TestNoTrayDesktop::init()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    dataHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    session = std::make_unique<TestSession>(Session::platformWindows());
    window = &session->window();
    dm = &session->data();
    windows = &session->windowSystem();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(listed(window->winId()), 20000);
}

void TestNoTrayDesktop::cleanup()
{
    if (window)
        session->tracker().aStopExecute();
    session.reset();
    window = nullptr;
}

void TestNoTrayDesktop::minimiseStaysOnTheTaskbar()
{
    X11TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window->winId())});
    QTRY_VERIFY_WITH_TIMEOUT(window->isMinimized(), 20000);
    QTest::qWait(300);
    QVERIFY(listed(window->winId()));
    window->TrayIcon1DblClick();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && !window->isMinimized(), 20000);
}

void TestNoTrayDesktop::startMinimisesInsteadOfHiding()
{
    JobState& state = session->tracker().state();
    state.docSelected = true;
    session->tracker().aStartExecute();
    QVERIFY(state.isRunning);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMinimized(), 20000);
    QVERIFY(listed(window->winId()));
}

QTEST_MAIN(TestNoTrayDesktop)
#include "TestNoTrayDesktop.moc"
