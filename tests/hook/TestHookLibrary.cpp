#include "HookLibrary.h"

#include <QTest>

// Loading the hook library: what is missing leaves nothing loaded and nothing installed.
class TestHookLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingLibrary_data();
    void missingLibrary();
    void stopWithoutStartIsSilent();
    void libraryThatCannotWatchIsRefused();
};

void TestHookLibrary::missingLibrary_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/libScrivletHook.so");
    QTest::newRow("exports missing") << QStringLiteral(PARTIAL_HOOK_PATH);
}

void TestHookLibrary::missingLibrary()
{
    QFETCH(QString, fileName);
    HookLibrary hooks(0, fileName);
    QVERIFY(!hooks.StartHooks());
    QVERIFY(!hooks.isLoaded());
    hooks.StopHooks();
    QVERIFY(!hooks.isLoaded());
}

void TestHookLibrary::stopWithoutStartIsSilent()
{
    HookLibrary hooks(0);
    hooks.StopHooks();
    hooks.StopHooks();
    QVERIFY(!hooks.isLoaded());
}

void TestHookLibrary::libraryThatCannotWatchIsRefused()
{
    // The real library loads, but its own X connection is refused: it is reported as missing.
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":59999");
    HookLibrary hooks(0x1234, QStringLiteral(SCRIVLET_HOOK_PATH));
    const bool started = hooks.StartHooks();
    qputenv("DISPLAY", display);
    QVERIFY(!started);
    QVERIFY(!hooks.isLoaded());
}

QTEST_GUILESS_MAIN(TestHookLibrary)
#include "TestHookLibrary.moc"
