#include "ErrorsFile.h"
#include "MemTable.h"
#include "Tdm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The real main window with the clock stopped, killed with SIGKILL right after each change of the error list:
// the next start shows the list as the reviewer left it.
class TestListKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listSurvivesAKillAfterEachChange();

private:
    // Runs the helper; with an expected list, kills it with SIGKILL once errors.dat holds that list.
    QStringList run(const QStringList& arguments, const std::optional<QStringList>& killWhenSaved = std::nullopt);
    QString errorsFile() const { return home.path() + QStringLiteral("/Scrivlet/errors.dat"); }

    QTemporaryDir home;
};

namespace {
QStringList sourcesIn(const QString& path)
{
    Tdm dm;
    dm.createTables();
    QStringList sources;
    if (!ErrorsFile::load(*dm.cdsErrors, path))
        return {QStringLiteral("does not load")};
    for (int row = 0; row < dm.cdsErrors->recordCount(); ++row)
        sources << dm.cdsErrors->value(row, 0).toString();
    return sources;
}
} // namespace

QStringList TestListKill::run(const QStringList& arguments, const std::optional<QStringList>& killWhenSaved)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(qEnvironmentVariable("SCRIVLET_BIN_DIR") + QStringLiteral("/scrivlet-listkiller"), arguments);
    if (!helper.waitForStarted(20000))
        return {QStringLiteral("not started")};
    if (!killWhenSaved) {
        helper.waitForFinished(30000);
        return QString::fromUtf8(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    if (!helper.waitForReadyRead(30000))
        return {QStringLiteral("no answer")};
    QStringList lines{QString::fromUtf8(helper.readLine()).trimmed()};
    // No close and no tick follows the change: only the save it caused can bring the list to disk.
    QElapsedTimer waited;
    waited.start();
    while (sourcesIn(errorsFile()) != *killWhenSaved) {
        if (waited.elapsed() > 5000) {
            lines << QStringLiteral("not saved within 5 s");
            break;
        }
        QTest::qSleep(2);
    }
    helper.kill();
    helper.waitForFinished(10000);
    return lines;
}

void TestListKill::listSurvivesAKillAfterEachChange()
{
    const QString first = QStringLiteral("первая ошибка");
    const QString second = QStringLiteral("second error 文");
    const QString corrected = QStringLiteral("first, corrected");
    QCOMPARE(run({QStringLiteral("--accept"), first}, QStringList{first}), QStringList{QStringLiteral("changed 1")});
    QCOMPARE(run({QStringLiteral("--accept"), second}, QStringList{first, second}),
             QStringList{QStringLiteral("changed 2")});
    QCOMPARE(run({QStringLiteral("--list")}), (QStringList{first, second}));
    QCOMPARE(run({QStringLiteral("--edit"), corrected}, QStringList{corrected, second}),
             QStringList{QStringLiteral("changed 2")});
    QCOMPARE(run({QStringLiteral("--list")}), (QStringList{corrected, second}));
    QCOMPARE(run({QStringLiteral("--delete")}, QStringList{second}), QStringList{QStringLiteral("changed 1")});
    QCOMPARE(run({QStringLiteral("--list")}), QStringList{second});
}

QTEST_GUILESS_MAIN(TestListKill)
#include "TestListKill.moc"
