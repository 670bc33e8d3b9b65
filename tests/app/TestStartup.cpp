/*
 * Runs the built program as a child process on the X display the tests use, finds its window
 * through X11TestTools, asks it to close, and then checks the exit status and the files left
 * behind. Each test except refusesWithoutDisplay and secondStartBringsFirstForward copies the
 * executable and the hook library into a fresh temporary folder. This way settings.ini and Log are
 * written there and not in the build folder. XDG_DATA_HOME always points into a temporary folder
 * as well. The tests cover a normal run, a read-only program folder, a missing display, a Wayland
 * platform request, termination, a second instance and a leftover lock file.
 */
#include "X11TestTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

// The real program on the private display: it starts, shows its window and closes cleanly,
// leaving the language behind, also when the program folder cannot be written.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startAndClose();
    void closesWithReadOnlyProgramFolder();
    void refusesWithoutDisplay();
    void runsOnXUnderWayland();
    void terminateClosesNormally_data();
    void terminateClosesNormally();
    void secondStartBringsFirstForward();
    void staleLockDoesNotBlock();

private:
    // Copies the executable and the hook library into a folder of its own.
    static bool copyProgram(const QString& folder);
    // Starts from the system environment, redirects XDG_DATA_HOME into the test's folder and drops
    // QT_QPA_PLATFORM, so the program picks its platform itself unless runUntilClosed sets one.
    static QProcessEnvironment environment(const QString& dataHome);
    static void runUntilClosed(const QString& programFolder, const QString& dataHome,
                               const QString& platform = QString());
};

// Removes any earlier copy first because QFile::copy does not overwrite an existing file. It
// returns false at the first copy that fails.
bool TestStartup::copyProgram(const QString& folder)
{
    const QString bin = X11TestTools::binDir();
    for (const QString& name : {QStringLiteral("scrivlet"), QStringLiteral("libScrivletHook.so")}) {
        QFile::remove(folder + name);
        if (!QFile::copy(bin + QLatin1Char('/') + name, folder + name))
            return false;
    }
    // Gives the copied executable owner read, write and execute permission, and no access for
    // anyone else, so the child process can be started.
    return QFile::setPermissions(folder + QStringLiteral("scrivlet"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment TestStartup::environment(const QString& dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// Starts the program, waits up to 20 s for its window, pauses 500 ms, asks the window to close,
// and expects a normal exit with code 0 within 20 s. The QVERIFY checks inside return only from
// this helper, so callers must check QTest::currentTestFailed() themselves.
void TestStartup::runUntilClosed(const QString& programFolder, const QString& dataHome, const QString& platform)
{
    QProcess scrivlet;
    QProcessEnvironment env = environment(dataHome);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    scrivlet.setProcessEnvironment(env);
    scrivlet.start(programFolder + QStringLiteral("scrivlet"), {});
    QVERIFY2(scrivlet.waitForStarted(), qPrintable(scrivlet.errorString()));

    // Returns 0 when no window with that title appears within 20 s.
    const unsigned long window = X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 20000, 300);
    QVERIFY2(window != 0, "no window titled Scrivlet appeared");
    // Let the first showing finish before the close box is used.
    QTest::qWait(500);
    QVERIFY(X11TestTools::requestClose(window));
    // On a timeout it logs the windows still carrying the title and the program's stderr before
    // failing, so the hang can be diagnosed.
    if (!scrivlet.waitForFinished(20000)) {
        QString windows;
        X11TestTools::run(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Scrivlet")}, &windows);
        qWarning("window %lu; windows now: %s; stderr: %s", window, qPrintable(windows),
                 scrivlet.readAllStandardError().constData());
        QFAIL("the program did not end after its window was closed");
    }
    QCOMPARE(scrivlet.exitStatus(), QProcess::NormalExit);
    QCOMPARE(scrivlet.exitCode(), 0);
}

void TestStartup::startAndClose()
{
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program/");
    const QString dataHome = root.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(copyProgram(program));

    runUntilClosed(program, dataHome);
    // Stops here if the helper failed, instead of reading files the program may never have
    // written.
    if (QTest::currentTestFailed())
        return;

    QFile settings(program + QStringLiteral("settings.ini"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The first run writes Russian (0) with LF line ends into the program folder, not the data
    // folder.
    QCOMPARE(settings.readAll(), QByteArray("[Settings]\nLanguage=0\n"));
    QVERIFY(QFileInfo(dataHome + QStringLiteral("/Scrivlet")).isDir());
    QVERIFY(QFileInfo(program + QStringLiteral("Log")).isDir());
    // Log is created but left empty, since logging is off.
    QVERIFY(QDir(program + QStringLiteral("Log")).isEmpty());

    // A second run, with no saved job, keeps the language the file holds and other keys in it.
    QVERIFY(settings.remove());
    QFile edited(program + QStringLiteral("settings.ini"));
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write("[Settings]\nLanguage=1\nKeep=yes\n");
    edited.close();
    // A different data home holds no saved job from the first run, so the file must come back byte
    // for byte unchanged.
    runUntilClosed(program, root.path() + QStringLiteral("/other-data"));
    QVERIFY(edited.open(QIODevice::ReadOnly));
    QCOMPARE(edited.readAll(), QByteArray("[Settings]\nLanguage=1\nKeep=yes\n"));
    edited.close();

    // With the saved job of the first run, its language (Russian) wins over the file's.
    runUntilClosed(program, dataHome);
    QVERIFY(edited.open(QIODevice::ReadOnly));
    QCOMPARE(edited.readAll(), QByteArray("[Settings]\nLanguage=0\nKeep=yes\n"));
}

void TestStartup::closesWithReadOnlyProgramFolder()
{
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program/");
    QVERIFY(QDir().mkpath(program));
    // File modes do not stop root, so the folder becomes a read-only mount.
    if (::mount("scrivlet-test", QFile::encodeName(program).constData(), "tmpfs", 0, "size=64m") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    // The guard detaches the mount on every exit path, including a failed check, so QTemporaryDir
    // can remove the folder afterwards.
    auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(program).constData(), MNT_DETACH); });
    QVERIFY(copyProgram(program));
    // Log is made before the remount because nothing can be created in the folder once it is
    // read-only.
    QVERIFY(QDir().mkpath(program + QStringLiteral("Log")));
    QVERIFY(::mount(nullptr, QFile::encodeName(program).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    QFile probe(program + QStringLiteral("probe"));
    // The failed probe proves the remount took effect before the program runs.
    QVERIFY(!probe.open(QIODevice::WriteOnly));

    runUntilClosed(program, root.path() + QStringLiteral("/data"));
    // The program must still close with code 0 and simply leave no settings.ini behind.
    QVERIFY(!QFile::exists(program + QStringLiteral("settings.ini")));
}

// With both DISPLAY and WAYLAND_DISPLAY removed, the program must exit with a non-zero code and
// write exactly one stderr line that mentions the X display.
void TestStartup::refusesWithoutDisplay()
{
    QTemporaryDir root;
    QProcess scrivlet;
    QProcessEnvironment env = environment(root.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    scrivlet.setProcessEnvironment(env);
    scrivlet.start(X11TestTools::binDir() + QStringLiteral("/scrivlet"), {});
    QVERIFY(scrivlet.waitForFinished(20000));
    QVERIFY(scrivlet.exitCode() != 0);
    // trimmed() drops the final newline, so a single message gives exactly one element after the
    // split.
    const QList<QByteArray> lines = scrivlet.readAllStandardError().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains("X display"));
}

void TestStartup::runsOnXUnderWayland()
{
    // A Wayland session's setting must not take the program off X, where alone it can count.
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program/");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(copyProgram(program));
    // Forcing the "wayland" platform must still leave a window that the X tools can find and
    // close.
    runUntilClosed(program, root.path() + QStringLiteral("/data"), QStringLiteral("wayland"));
}

void TestStartup::terminateClosesNormally_data()
{
    QTest::addColumn<bool>("inTray");
    QTest::newRow("window shown") << false;
    QTest::newRow("window in the tray") << true;
}

void TestStartup::terminateClosesNormally()
{
    QFETCH(bool, inTray);
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program/");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(copyProgram(program));
    QProcess scrivlet;
    scrivlet.setProcessEnvironment(environment(root.path() + QStringLiteral("/data")));
    scrivlet.start(program + QStringLiteral("scrivlet"), {});
    QVERIFY(scrivlet.waitForStarted());
    const unsigned long window = X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 20000, 300);
    QVERIFY(window != 0);
    if (inTray) {
        X11TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)});
        // Polls until a lookup with a zero timeout finds no window with that title, meaning the
        // minimized window has left the screen.
        QTRY_VERIFY_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 0, 300) == 0, 20000);
    } else {
        QTest::qWait(500);
    }
    // A logout or a kill ends the program the way its close box does: the language is written.
    scrivlet.terminate();
    QVERIFY(scrivlet.waitForFinished(20000));
    QCOMPARE(scrivlet.exitStatus(), QProcess::NormalExit);
    QCOMPARE(scrivlet.exitCode(), 0);
    QVERIFY(QFile::exists(program + QStringLiteral("settings.ini")));
}

void TestStartup::secondStartBringsFirstForward()
{
    QTemporaryDir root;
    // Both instances share this environment, and with it one data folder, which is where
    // staleLockDoesNotBlock places the lock file.
    const QProcessEnvironment env = environment(root.path() + QStringLiteral("/data"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(X11TestTools::binDir() + QStringLiteral("/scrivlet"), {});
    QVERIFY(first.waitForStarted());
    const unsigned long window = X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 20000, 300);
    QVERIFY(window != 0);
    X11TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)});
    QTRY_VERIFY_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 0, 300) == 0, 20000);

    // A double click on the launcher: the second program ends at once and the first comes back.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(X11TestTools::binDir() + QStringLiteral("/scrivlet"), {});
    // The second instance must end by itself with code 0 while the first keeps running and its
    // window becomes findable again.
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 20000, 300) != 0);

    // The first instance is ended the same way as in terminateClosesNormally and must also exit
    // with 0.
    first.terminate();
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
}

void TestStartup::staleLockDoesNotBlock()
{
    // The lock of a killed program names a process that no longer runs (beyond any pid the kernel gives).
    const qint64 deadPid = 2147483647;
    QTemporaryDir root;
    const QString dataFolder = root.path() + QStringLiteral("/data/Scrivlet/");
    QVERIFY(QDir().mkpath(dataFolder));
    QFile lock(dataFolder + QStringLiteral("scrivlet.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock holds the pid, the program name and the host name, each on its own line.
    lock.write(QByteArray::number(deadPid) + "\nscrivlet\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    QTemporaryDir programRoot;
    const QString program = programRoot.path() + QLatin1Char('/');
    QVERIFY(copyProgram(program));
    // Despite the lock, the program must start, show its window and close normally.
    runUntilClosed(program, root.path() + QStringLiteral("/data"));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "TestStartup.moc"
