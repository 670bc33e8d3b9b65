// The tray on a StatusNotifier host (xfce4-panel's notification area on a private session bus, as on Plasma,
// GNOME with the AppIndicator extension and Xfce): such a host reports its activation of the item as a single
// trigger, which brings the window back as the double click does on an embedding tray.
#include "JobTracker.h"
#include "Tdm.h"
#include "TestSession.h"
#include "TrayHost.h"
#include "WindowSystem.h"
#include "X11TestTools.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QEventLoop>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
constexpr int deadlineMs = 20000;

void idlePass()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

QStringList registeredItems()
{
    QDBusInterface properties(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), QDBusConnection::sessionBus());
    const QDBusMessage reply = properties.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierWatcher"),
                                               QStringLiteral("RegisteredStatusNotifierItems"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
}
} // namespace

class TestSniTrayDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void itemRegisteredWithHost();
    void startSendsToTrayAndActivationBringsBack();

private:
    bool ownsActiveWindow();

    Tdm* dm = nullptr;
    WindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

void TestSniTrayDesktop::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    // The host first, as at a login: Qt chooses the form of its tray icon when the icon is made.
    QTRY_VERIFY_WITH_TIMEOUT(TrayHost::isStatusNotifier(), deadlineMs);
    session = std::make_unique<TestSession>(Session::platformWindows());
    window = &session->window();
    dm = &session->data();
    windows = &session->windowSystem();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, deadlineMs));
}

void TestSniTrayDesktop::cleanupTestCase()
{
    if (window)
        session->tracker().aStopExecute();
    session.reset();
    window = nullptr;
}

bool TestSniTrayDesktop::ownsActiveWindow()
{
    QString active;
    X11TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &active);
    return active.trimmed().toULong() == window->winId();
}

void TestSniTrayDesktop::itemRegisteredWithHost()
{
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    QTRY_VERIFY_WITH_TIMEOUT(!registeredItems().isEmpty(), deadlineMs);
    QVERIFY(window->trayIcon().isVisible());
}

void TestSniTrayDesktop::startSendsToTrayAndActivationBringsBack()
{
    JobState& state = session->tracker().state();
    state.docSelected = true;
    state.isRunning = false;
    state.isPaused = false;
    state.isComplete = true;
    idlePass();
    QVERIFY(window->actions().aStart->isEnabled());
    window->actions().aStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), deadlineMs);
    QVERIFY(state.isRunning);
    QVERIFY(window->trayIcon().isVisible());

    // A click on the item in the panel: the host calls the item's Activate, its one way of activating it.
    QSignalSpy activated((&window->trayIcon()), &QSystemTrayIcon::activated);
    QTRY_VERIFY_WITH_TIMEOUT(!registeredItems().isEmpty(), deadlineMs);
    QTest::qWait(500);
    QCOMPARE(X11TestTools::run(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QStringLiteral("16"), QStringLiteral("16"),
                                QStringLiteral("click"), QStringLiteral("1")}),
             0);
    QTRY_VERIFY_WITH_TIMEOUT(activated.count() >= 1, deadlineMs);
    QCOMPARE(activated.first().first().value<QSystemTrayIcon::ActivationReason>(), QSystemTrayIcon::Trigger);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), deadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(ownsActiveWindow(), deadlineMs);
    QVERIFY(!window->isMinimized());
}

QTEST_MAIN(TestSniTrayDesktop)
#include "TestSniTrayDesktop.moc"
