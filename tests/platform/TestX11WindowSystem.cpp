#include "X11TestTools.h"
#include "x11/X11WindowSystem.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace X11TestTools;

// The X11 window system on the private desktop, with openbox and on a bare X server: which windows the document
// chooser lists, in which order, and which title counts as the foreground.
class TestX11WindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void listsTopFirstInStackingOrder();
    void cutsLongTitles_data();
    void cutsLongTitles();
    void readsOlderTitleEncodings_data();
    void readsOlderTitleEncodings();
    void filtersWindows_data();
    void filtersWindows();
    void foregroundFollowsFocus();
    void foregroundFollowsRenameAndClose();
    void noticesForegroundChangeWithinASecond_data();
    void noticesForegroundChangeWithinASecond();
    void restoreAndRaiseBringsBack_data();
    void restoreAndRaiseBringsBack();
    void survivesVanishingWindows();
    void readsNothingWithoutDisplay();

private:
    unsigned long open(const QString& title, const QStringList& options = {});
    void focus(unsigned long window);
    void raise(unsigned long window);
    // The list narrowed to the given titles, in the order the window system gave it.
    QStringList ours(const QStringList& titles);

    bool windowManager = false;
    X11WindowSystem windows;
    std::vector<std::unique_ptr<QProcess>> processes;
};

namespace {
constexpr int deadline = 20000;
}

void TestX11WindowSystem::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "run under scripts/test-desktop");
    QString output;
    run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &output);
    windowManager = output.contains(QLatin1String("window id"));
}

void TestX11WindowSystem::cleanup()
{
    for (const auto& process : processes) {
        process->kill();
        process->waitForFinished();
    }
    processes.clear();
}

unsigned long TestX11WindowSystem::open(const QString& title, const QStringList& options)
{
    auto process = std::make_unique<QProcess>();
    process->start(binDir() + QStringLiteral("/scrivlet-testwindow"),
                   QStringList{QStringLiteral("--title"), title} + options);
    QDeadlineTimer timer(deadline);
    while (!process->canReadLine() && !timer.hasExpired() && process->state() != QProcess::NotRunning)
        process->waitForReadyRead(100);
    const unsigned long id = process->canReadLine() ? process->readLine().trimmed().toULong() : 0;
    processes.push_back(std::move(process));
    return id;
}

void TestX11WindowSystem::focus(unsigned long window)
{
    const QString id = QString::number(window);
    if (windowManager)
        run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    else
        run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
}

void TestX11WindowSystem::raise(unsigned long window)
{
    if (windowManager)
        focus(window);
    else
        run(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), QString::number(window)});
}

QStringList TestX11WindowSystem::ours(const QStringList& titles)
{
    QStringList result;
    for (const QString& title : windows.topLevelTitles().value_or(QStringList{QStringLiteral("<no list>")})) {
        if (titles.contains(title))
            result.append(title);
    }
    return result;
}

void TestX11WindowSystem::listsTopFirstInStackingOrder()
{
    const QString a = QStringLiteral("Stack A");
    const QString b = QStringLiteral("Stack B");
    const QString c = QStringLiteral("Stack C");
    const unsigned long idA = open(a);
    const unsigned long idB = open(b);
    const unsigned long idC = open(c);
    QVERIFY(idA && idB && idC);
    QTRY_COMPARE_WITH_TIMEOUT(ours({a, b, c}).size(), 3, deadline);

    for (const unsigned long id : {idA, idB, idC})
        raise(id);
    QTRY_COMPARE_WITH_TIMEOUT(ours({a, b, c}), (QStringList{c, b, a}), deadline);
    raise(idA);
    QTRY_COMPARE_WITH_TIMEOUT(ours({a, b, c}), (QStringList{a, c, b}), deadline);
}

void TestX11WindowSystem::cutsLongTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    const QString latin = QStringLiteral("Latin ") + QString(294, QLatin1Char('x'));
    QTest::newRow("300 Latin characters") << latin << latin.left(260);
    const QString cyrillic = QStringLiteral("Кириллица ") + QString(290, QChar(0x0436));
    QTest::newRow("300 Cyrillic characters") << cyrillic << cyrillic.left(260);
    // The 260th unit would be the first half of a surrogate pair: the whole character goes.
    const QString astral
        = QStringLiteral("Astral ") + QString(252, QLatin1Char('y')) + QStringLiteral("\U0001F600 tail");
    QTest::newRow("character across the limit") << astral << astral.left(259);
    QTest::newRow("exactly 260") << latin.left(260) << latin.left(260);
}

void TestX11WindowSystem::cutsLongTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    const unsigned long id = open(title);
    QVERIFY(id);
    QTRY_VERIFY_WITH_TIMEOUT(windows.topLevelTitles().value_or(QStringList()).contains(expected), deadline);
    focus(id);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), expected, deadline);
}

void TestX11WindowSystem::readsOlderTitleEncodings_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");
    QTest::newRow("compound text") << QStringLiteral("8t") << QStringLiteral("Ёлка и café");
    QTest::newRow("UTF-8") << QStringLiteral("8u") << QStringLiteral("Ёлка \u65e5\u672c");
}

// Clients that set only WM_NAME: the title as they encoded it.
void TestX11WindowSystem::readsOlderTitleEncodings()
{
    QFETCH(QString, format);
    QFETCH(QString, title);
    const QString placeholder = QStringLiteral("Encoding %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const unsigned long id = open(placeholder);
    QVERIFY(id);
    QTRY_COMPARE_WITH_TIMEOUT(ours({placeholder}), QStringList{placeholder}, deadline);
    const QString window = QString::number(id);
    QCOMPARE(run(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), window, QStringLiteral("-remove"), QStringLiteral("_NET_WM_NAME")}),
             0);
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("-f"), QStringLiteral("WM_NAME"), format,
                 QStringLiteral("-set"), QStringLiteral("WM_NAME"), title});
    QVERIFY(xprop.waitForFinished(deadline));
    QCOMPARE(xprop.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ours({title}), QStringList{title}, deadline);
}

void TestX11WindowSystem::filtersWindows_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("needsWindowManager");
    QTest::newRow("unmapped") << QStringList{QStringLiteral("--unmapped")} << false << false;
    QTest::newRow("transient") << QStringList{QStringLiteral("--transient-for")} << false << false;
    QTest::newRow("minimised") << QStringList{QStringLiteral("--minimized")} << true << true;
    QTest::newRow("panel") << QStringList{QStringLiteral("--dock")} << false << false;
}

void TestX11WindowSystem::filtersWindows()
{
    QFETCH(QStringList, options);
    QFETCH(bool, listed);
    QFETCH(bool, needsWindowManager);
    if (needsWindowManager && !windowManager)
        QSKIP("minimised has no meaning without a window manager");

    const QString owner = QStringLiteral("Filter owner");
    const QString title = QStringLiteral("Filter %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const unsigned long ownerId = open(owner);
    QVERIFY(ownerId);
    QTRY_VERIFY_WITH_TIMEOUT(ours({owner}) == QStringList{owner}, deadline);
    if (options.last() == QLatin1String("--transient-for"))
        options.append(QString::number(ownerId));
    const unsigned long id = open(title, options);
    QVERIFY(id);
    QTRY_VERIFY_WITH_TIMEOUT(!findWindows(title).isEmpty(), deadline);

    if (listed) {
        QTRY_COMPARE_WITH_TIMEOUT(ours({title}), QStringList{title}, deadline);
        return;
    }
    if (!options.contains(QLatin1String("--unmapped"))) {
        const auto viewable = [id] {
            QString output;
            run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)}, &output);
            return output.contains(QLatin1String("IsViewable"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(viewable(), deadline);
    }
    QCOMPARE(ours({owner, title}), QStringList{owner});
}

void TestX11WindowSystem::foregroundFollowsFocus()
{
    const QString a = QStringLiteral("Focus A");
    const QString b = QStringLiteral("Focus B");
    const unsigned long idA = open(a);
    const unsigned long idB = open(b);
    QVERIFY(idA && idB);
    QTRY_COMPARE_WITH_TIMEOUT(ours({a, b}).size(), 2, deadline);
    focus(idA);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), a, deadline);
    focus(idB);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), b, deadline);
    focus(idA);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), a, deadline);
}

// The title of a window that stays in front is read afresh at every call, and a window that is gone is never
// reported by its last title.
void TestX11WindowSystem::foregroundFollowsRenameAndClose()
{
    const QString before = QStringLiteral("Named once");
    const QString after = QStringLiteral("Named twice");
    const unsigned long id = open(before);
    QVERIFY(id);
    QTRY_COMPARE_WITH_TIMEOUT(ours({before}).size(), 1, deadline);
    focus(id);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), before, deadline);
    QCOMPARE(windows.foregroundTitle(), before);
    // The window is known by its id, in the list and in front, whatever its title.
    const auto listed = windows.topLevelWindows().value_or(QList<WindowSystem::Window>());
    const auto entry = std::find_if(listed.begin(), listed.end(), [&](const auto& w) { return w.title == before; });
    QVERIFY(entry != listed.end());
    QCOMPARE(entry->id, quint64(id));
    QCOMPARE(windows.foregroundWindow().id, quint64(id));
    QVERIFY(windows.windowExists(id));
    run(QStringLiteral("xdotool"),
        {QStringLiteral("set_window"), QStringLiteral("--name"), after, QString::number(id)});
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), after, deadline);
    QCOMPARE(windows.foregroundWindow().id, quint64(id));
    cleanup();
    QTRY_VERIFY_WITH_TIMEOUT(windows.foregroundTitle() != after, deadline);
    QTRY_VERIFY_WITH_TIMEOUT(!windows.windowExists(id), deadline);
    QVERIFY(!windows.windowExists(0));
}

void TestX11WindowSystem::noticesForegroundChangeWithinASecond_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("title of the foreground window") << QStringLiteral("rename");
    // The server gives the next client the ids of one that has gone: the window in front is a new one under the
    // id of the one in front before.
    QTest::newRow("title, window id used before") << QStringLiteral("rename");
    QTest::newRow("another window in front") << QStringLiteral("switch");
    QTest::newRow("foreground window closed") << QStringLiteral("close");
}

// The monitor asks once a second, and what it asks about may change between two questions at any moment: the
// answer after a change must be the new one within a second, however often the unchanged one was given before.
void TestX11WindowSystem::noticesForegroundChangeWithinASecond()
{
    QFETCH(QString, change);
    const QString front = QStringLiteral("In front");
    const QString other = QStringLiteral("Behind");
    const QString renamed = QStringLiteral("In front *");
    const unsigned long otherId = open(other);
    const unsigned long frontId = open(front);
    QVERIFY(frontId && otherId);
    QTRY_COMPARE_WITH_TIMEOUT(ours({front, other}).size(), 2, deadline);
    focus(frontId);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), front, deadline);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(windows.foregroundTitle(), front);

    if (change == QLatin1String("rename")) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("set_window"), QStringLiteral("--name"), renamed, QString::number(frontId)});
        QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), renamed, 1000);
    } else if (change == QLatin1String("switch")) {
        focus(otherId);
        QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), other, 1000);
    } else {
        // The front window's process is the last one started.
        processes.back()->kill();
        QVERIFY(processes.back()->waitForFinished(deadline));
        QTRY_VERIFY_WITH_TIMEOUT(windows.foregroundTitle() != front, 1000);
    }
}

void TestX11WindowSystem::restoreAndRaiseBringsBack_data()
{
    QTest::addColumn<bool>("minimise");
    QTest::newRow("hidden") << false;
    QTest::newRow("minimised") << true;
}

void TestX11WindowSystem::restoreAndRaiseBringsBack()
{
    QFETCH(bool, minimise);
    if (minimise && !windowManager)
        QSKIP("minimised has no meaning without a window manager");

    const QString mine = QStringLiteral("Our own window");
    const QString other = QStringLiteral("Someone else's window");
    QPlainTextEdit window;
    window.setWindowTitle(mine);
    window.resize(300, 200);
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(ours({mine}), QStringList{mine}, deadline);

    if (minimise) {
        window.showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), deadline);
    } else {
        windows.hideWindow(window.windowHandle());
        QTRY_VERIFY_WITH_TIMEOUT(ours({mine}).isEmpty(), deadline);
    }
    const unsigned long otherId = open(other);
    QVERIFY(otherId);
    QTRY_VERIFY_WITH_TIMEOUT(ours({other}) == QStringList{other}, deadline);
    focus(otherId);
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), other, deadline);

    windows.restoreAndRaise(window.windowHandle());
    QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundTitle(), mine, deadline);
    QTRY_COMPARE_WITH_TIMEOUT(ours({mine, other}), (QStringList{mine, other}), deadline);
    QVERIFY(window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMinimized(), deadline);
}

void TestX11WindowSystem::survivesVanishingWindows()
{
    const QString steady = QStringLiteral("Steady window");
    const unsigned long id = open(steady);
    QVERIFY(id);
    QTRY_COMPARE_WITH_TIMEOUT(ours({steady}), QStringList{steady}, deadline);

    // Another client creates, names, maps and destroys windows as fast as the server takes them.
    std::atomic<bool> stop = false;
    std::atomic<int> churned = 0;
    std::thread churn([&stop, &churned] {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        static constexpr char name[] = "Vanishing window";
        while (!stop) {
            const xcb_window_t window = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 40, 40, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                sizeof name - 1, name);
            xcb_map_window(connection, window);
            xcb_destroy_window(connection, window);
            // A round trip now and then keeps the server's queue short.
            if (++churned % 8 == 0)
                std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        xcb_disconnect(connection);
    });
    int listed = 0;
    for (int i = 0; i < 300; ++i) {
        windows.foregroundTitle();
        const std::optional<QStringList> titles = windows.topLevelTitles();
        if (titles && titles->contains(steady))
            ++listed;
    }
    stop = true;
    churn.join();
    QVERIFY(churned > 0);
    QCOMPARE(listed, 300);
}

void TestX11WindowSystem::readsNothingWithoutDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":32767");
    const std::unique_ptr<WindowSystem> unreachable = std::make_unique<X11WindowSystem>();
    const QString foreground = unreachable->foregroundTitle();
    const std::optional<QStringList> titles = unreachable->topLevelTitles();
    qputenv("DISPLAY", display);
    QVERIFY(foreground.isEmpty());
    QVERIFY(!titles.has_value());
}

QTEST_MAIN(TestX11WindowSystem)
#include "TestX11WindowSystem.moc"
