// The real program and the real hook library on the private display: the chosen document's editor marks unsaved
// changes in its title ("*") and takes the mark off on saving, while keys are typed into it. Every key counts.
#include "AnsiCodePage.h"
#include "StateRecord.h"
#include "X11TestTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {
const QString documentTitle = QStringLiteral("Translation under review - Title test");
constexpr int deadlineMs = 20000;

void xdotool(const QStringList& arguments)
{
    QCOMPARE(X11TestTools::run(QStringLiteral("xdotool"), arguments), 0);
}

unsigned long activeWindow()
{
    QString output;
    X11TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &output);
    return output.trimmed().toULong();
}

QString windowName(unsigned long window)
{
    QString output;
    X11TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}, &output);
    return output.trimmed();
}

std::optional<StateRecord> readState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return StateRecord::decode(file.readAll());
}
} // namespace

class TestDocumentTitleDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysCountWhileTheTitleChanges();
};

void TestDocumentTitleDesktop::keysCountWhileTheTitleChanges()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "run under scripts/test-desktop");
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program/");
    const QString dataHome = root.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(program));
    const QString bin = X11TestTools::binDir() + QLatin1Char('/');
    for (const QString& name : {QStringLiteral("scrivlet"), QStringLiteral("libScrivletHook.so")})
        QVERIFY(QFile::copy(bin + name, program + name));
    QVERIFY(QFile::setPermissions(program + QStringLiteral("scrivlet"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess document;
    QProcess scrivlet;
    const auto stop = qScopeGuard([&] {
        for (QProcess* process : {&scrivlet, &document}) {
            process->kill();
            process->waitForFinished();
        }
    });
    document.start(bin + QStringLiteral("scrivlet-testwindow"),
                   {QStringLiteral("--title"), documentTitle, QStringLiteral("--mark-changes")});
    QVERIFY(document.waitForReadyRead(deadlineMs));
    const unsigned long documentWindow = X11TestTools::waitForWindow(documentTitle, deadlineMs);
    QVERIFY(documentWindow != 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    scrivlet.setProcessEnvironment(env);
    scrivlet.start(program + QStringLiteral("scrivlet"), {});
    QVERIFY(scrivlet.waitForStarted());
    const unsigned long window = X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), deadlineMs, 300);
    QVERIFY(window != 0);
    QTest::qWait(500);

    // Select document: the first link of the command bar, then the document in the chooser.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QStringLiteral("60"),
             QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("1")});
    unsigned long chooser = 0;
    QTRY_VERIFY_WITH_TIMEOUT((chooser = activeWindow()) != 0 && chooser != window, deadlineMs);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), documentTitle.left(20)});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(chooser), QStringLiteral("300"),
             QStringLiteral("240"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != chooser, deadlineMs);

    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+F5")});
    QTRY_VERIFY_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 0, 300) == 0, deadlineMs);

    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(documentWindow)});
    // The monitor notices the document in front on its next tick.
    QTest::qWait(1500);
    const auto type = [](const QString& keys) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
        // Several ticks see the title as it now is.
        QTest::qWait(2500);
    };
    // The first key marks the title; saving takes the mark off; the next key marks it again.
    type(QStringLiteral("abcde"));
    QCOMPARE(windowName(documentWindow), QLatin1Char('*') + documentTitle);
    type(QStringLiteral("fghij"));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    QTRY_COMPARE_WITH_TIMEOUT(windowName(documentWindow), documentTitle, deadlineMs);
    QTest::qWait(2500);
    type(QStringLiteral("klmno"));
    QCOMPARE(windowName(documentWindow), QLatin1Char('*') + documentTitle);
    type(QStringLiteral("pqrst"));

    scrivlet.terminate();
    QVERIFY(scrivlet.waitForFinished(deadlineMs));
    QCOMPARE(scrivlet.exitCode(), 0);
    const std::optional<StateRecord> saved = readState(dataHome + QStringLiteral("/Scrivlet/state.dat"));
    QVERIFY(saved);
    // Twenty letters and the S of Ctrl+S.
    QCOMPARE(saved->cnt, 21);
    // The title shown and stored stays the chosen one.
    QCOMPARE(saved->titleText(AnsiCodePage(1252)), documentTitle);
}

QTEST_MAIN(TestDocumentTitleDesktop)
#include "TestDocumentTitleDesktop.moc"
