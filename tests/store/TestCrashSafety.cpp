/*
 * Runs the scrivlet-crashsaver helper from SCRIVLET_BIN_DIR in its --kills and --archive-kills
 * modes. Each test passes only when the helper exits normally with code 0. The merged output is
 * logged with qInfo and also becomes the failure message.
 */
#include <QProcess>
#include <QTest>

// A saver killed with SIGKILL at random moments, 200 times: the two files always hold a whole save. An archiver
// killed 40 times: every job in the archive is whole.
class TestCrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSaving();
    void killedWhileArchiving();
};

void TestCrashSafety::killedWhileSaving()
{
    const QString helper = qEnvironmentVariable("SCRIVLET_BIN_DIR") + QStringLiteral("/scrivlet-crashsaver");
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(helper, {QStringLiteral("--kills"), QStringLiteral("200")});
    QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
    // Up to 240 seconds for 200 kill runs; a timeout fails the slot.
    QVERIFY(driver.waitForFinished(240000));
    const QByteArray output = driver.readAll();
    qInfo("%s", output.trimmed().constData());
    QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
    // A normal exit with a nonzero code means the helper found a broken file; its output names the
    // run and the fault.
    QVERIFY2(driver.exitCode() == 0, output.constData());
}

void TestCrashSafety::killedWhileArchiving()
{
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(qEnvironmentVariable("SCRIVLET_BIN_DIR") + QStringLiteral("/scrivlet-crashsaver"),
                 {QStringLiteral("--archive-kills"), QStringLiteral("40")});
    QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
    // 40 archive kills get 120 seconds.
    QVERIFY(driver.waitForFinished(120000));
    const QByteArray output = driver.readAll();
    qInfo("%s", output.trimmed().constData());
    QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
    QVERIFY2(driver.exitCode() == 0, output.constData());
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "TestCrashSafety.moc"
