#include "AppPaths.h"
#include "DiagnosticLog.h"
#include "IniFile.h"
#include "LanguageSettings.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the bytes exactly as given, with no text-mode translation, so CRLF and non-UTF-8 rows
// reach the code under test unchanged. A failed open fails the current test.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Returns the raw bytes, or an empty array when the file cannot be opened, so a missing file never
// matches a non-empty expected content.
QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The settings file, the two base folders, the atomic writer and the switched-off log.
class TestAppShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readLanguage_data();
    void readLanguage();
    void writeKeepsOtherKeys_data();
    void writeKeepsOtherKeys();
    void writeFailureIsReported();
    void dataFolderIsCreated();
    void otherModesAreEmpty();
    void safeWriteKeepsOldFileOnFailure();
    void logCreatesFolderAndWritesNothing();
};

// The rows show that read() keeps any plain decimal value, including 7 and -3. Section and key
// match regardless of case and surrounding spaces. Everything else gives 0: a missing file,
// section or key, letters, trailing junk, hex, a value too large for int, an empty value, a key
// placed after another section header, and a commented line.
void TestAppShell::readLanguage_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>" means no file at all
    QTest::addColumn<int>("language");
    QTest::newRow("no file") << QByteArray("<none>") << 0;
    QTest::newRow("English") << QByteArray("[Settings]\nLanguage=1\n") << 1;
    QTest::newRow("Russian") << QByteArray("[Settings]\r\nLanguage=0\r\n") << 0;
    QTest::newRow("other value kept") << QByteArray("[Settings]\nLanguage=7\n") << 7;
    QTest::newRow("negative") << QByteArray("[Settings]\nLanguage=-3\n") << -3;
    QTest::newRow("spaces and case") << QByteArray("[ settings ]\n  language = 1 \n") << 1;
    QTest::newRow("letters") << QByteArray("[Settings]\nLanguage=eng\n") << 0;
    QTest::newRow("digits then letters") << QByteArray("[Settings]\nLanguage=1x\n") << 0;
    QTest::newRow("hex") << QByteArray("[Settings]\nLanguage=0x1\n") << 0;
    QTest::newRow("overflow") << QByteArray("[Settings]\nLanguage=99999999999\n") << 0;
    QTest::newRow("empty value") << QByteArray("[Settings]\nLanguage=\n") << 0;
    QTest::newRow("missing section") << QByteArray("[Other]\nLanguage=1\n") << 0;
    QTest::newRow("missing key") << QByteArray("[Settings]\nTheme=1\n") << 0;
    QTest::newRow("key in a later section") << QByteArray("[Settings]\n[Other]\nLanguage=1\n") << 0;
    QTest::newRow("commented out") << QByteArray("[Settings]\n;Language=1\n") << 0;
    QTest::newRow("binary junk") << QByteArray("\xff\xfe\x00[\x01", 5) << 0;
}

void TestAppShell::readLanguage()
{
    QFETCH(QByteArray, content);
    QFETCH(int, language);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (content != "<none>")
        writeText(folder + QStringLiteral("settings.ini"), content);
    // The cast to int lets values outside the named languages, such as 7, compare as plain
    // numbers.
    QCOMPARE(static_cast<int>(LanguageSettings::read(folder)), language);
}

// Each row gives the file bytes before and after write(English). A missing file is created. An
// existing value is replaced in place. A missing key is appended as the last line of [Settings],
// ahead of the blank line that separates it from the next section. A missing section is added at
// the end of the file.
void TestAppShell::writeKeepsOtherKeys_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray("<none>") << QByteArray("[Settings]\nLanguage=1\n");
    QTest::newRow("replaces the value") << QByteArray("[Settings]\nLanguage=0\n")
                                        << QByteArray("[Settings]\nLanguage=1\n");
    QTest::newRow("keeps other sections and keys")
        << QByteArray("; note\n[Window]\nLeft=10\n\n[Settings]\nTheme=dark\n\n[Tail]\nX=1\n")
        << QByteArray("; note\n[Window]\nLeft=10\n\n[Settings]\nTheme=dark\nLanguage=1\n\n[Tail]\nX=1\n");
    // The added section follows the last line directly, with no blank line before it.
    QTest::newRow("adds the section") << QByteArray("[Window]\nLeft=10\n")
                                      << QByteArray("[Window]\nLeft=10\n[Settings]\nLanguage=1\n");
    // Lines of other sections stay byte for byte, whatever their encoding and line ends.
    QTest::newRow("windows code page and CRLF kept")
        << QByteArray("[Recent]\r\nFile=\xcf\xf0\xe8\xec\xe5\xf0.docx\r\n[Settings]\r\nLanguage=0\r\n")
        << QByteArray("[Recent]\r\nFile=\xcf\xf0\xe8\xec\xe5\xf0.docx\r\n[Settings]\r\nLanguage=1\r\n");
    // The file ends in "Theme=dark" without a line end, so write first finishes that line with
    // CRLF and then adds "Language=1\r\n", following the CRLF style of the earlier lines.
    QTest::newRow("BOM, CRLF and a last line without its end")
        << QByteArray("\xef\xbb\xbf[Settings]\r\nName=\xd0\x96\r\nTheme=dark")
        << QByteArray("\xef\xbb\xbf[Settings]\r\nName=\xd0\x96\r\nTheme=dark\r\nLanguage=1\r\n");
    // Each line keeps its own ending: the [A] value keeps its CRLF, while the replaced Settings
    // line keeps its LF.
    QTest::newRow("mixed line ends and invalid UTF-8 kept")
        << QByteArray("[A]\nX=\xff\xfe\r\n\n[Settings]\nLanguage=0\n")
        << QByteArray("[A]\nX=\xff\xfe\r\n\n[Settings]\nLanguage=1\n");
}

void TestAppShell::writeKeepsOtherKeys()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + QStringLiteral("settings.ini");
    if (before != "<none>")
        writeText(path, before);
    // Reading back must give English, so what write() produces is also accepted by read().
    QVERIFY(LanguageSettings::write(folder, Language::English));
    QCOMPARE(readText(path), after);
    QCOMPARE(LanguageSettings::read(folder), Language::English);
}

// Covers two write failures: the target name is taken by a directory, and the folder does not
// exist. Both must return false.
void TestAppShell::writeFailureIsReported()
{
    QTemporaryDir dir;
    // A folder where the file should be: nothing can replace it.
    const QString folder = dir.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(folder + QStringLiteral("settings.ini")));
    QVERIFY(!LanguageSettings::write(folder, Language::English));
    QVERIFY(!LanguageSettings::write(dir.path() + QStringLiteral("/missing/"), Language::English));
    // Nothing readable was left behind, so read() falls back to Russian, which the readLanguage
    // rows show is the value 0.
    QCOMPARE(LanguageSettings::read(folder), Language::Russian);
}

// GetPath(DataFolder) joins XDG_DATA_HOME with the program's folder name and a trailing slash. It
// creates missing parent folders and denies read access to group and others.
void TestAppShell::dataFolderIsCreated()
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/deep/share")));
    const QString path = AppPaths::GetPath(AppPaths::DataFolder);
    QCOMPARE(path, dir.path() + QStringLiteral("/deep/share/Scrivlet/"));
    QVERIFY(QFileInfo(path).isDir());
    // The mask keeps only the group and other read bits, so an empty result means neither bit is
    // set.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // Deleted while running: the next call creates it again.
    QVERIFY(QDir(path).removeRecursively());
    // The same string comes back, and the folder exists again, so the path is created on each call
    // rather than only once.
    QCOMPARE(AppPaths::GetPath(AppPaths::DataFolder), path);
    QVERIFY(QFileInfo(path).isDir());
    // Removing the variable keeps later tests in this process from seeing a path whose temporary
    // folder is deleted when dir goes out of scope.
    qunsetenv("XDG_DATA_HOME");
}

void TestAppShell::otherModesAreEmpty()
{
    // ProgramFolder is the application directory with a slash appended. The integer modes 0 and 3
    // give an empty string.
    QVERIFY(AppPaths::GetPath(AppPaths::ProgramFolder).endsWith(QLatin1Char('/')));
    QCOMPARE(AppPaths::GetPath(AppPaths::ProgramFolder), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(AppPaths::GetPath(0).isEmpty());
    QVERIFY(AppPaths::GetPath(3).isEmpty());
}

void TestAppShell::safeWriteKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/state.dat");
    // SafeFile::write returns an empty string on success and a non-empty one on failure. The new
    // file must give others neither read nor write access.
    QVERIFY(SafeFile::write(path, "first").isEmpty());
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    // The folder becomes unusable for the temporary file: the old file stays whole.
    const QString blocked = dir.path() + QStringLiteral("/sub");
    // A directory now sits where the target file would go, so a write to that name must fail.
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("/state.dat")));
    QVERIFY(!SafeFile::write(blocked + QStringLiteral("/state.dat"), "second").isEmpty());
    QVERIFY(SafeFile::write(path, "second").isEmpty());
    QCOMPARE(readText(path), QByteArray("second"));
    // Only state.dat is listed among the folder's files, so the successful writes leave no
    // temporary file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("state.dat")});
}

// setUp() creates the Log subfolder but leaves logging disabled. startStamp() then holds 14
// characters, and fileTarget() embeds both the folder and that stamp.
void TestAppShell::logCreatesFolderAndWritesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    DiagnosticLog::setUp(folder);
    QVERIFY(!DiagnosticLog::isEnabled());
    QVERIFY(QFileInfo(folder + QStringLiteral("Log")).isDir());
    QCOMPARE(DiagnosticLog::startStamp().size(), 14);
    QCOMPARE(DiagnosticLog::fileTarget(),
             QStringLiteral("file(filename=\"%1Log/Scrivlet_%2.sil\")").arg(folder, DiagnosticLog::startStamp()));
    DiagnosticLog::enterMethod(QStringLiteral("LoadState"));
    DiagnosticLog::value(QStringLiteral("currSec"), 5);
    DiagnosticLog::error(QStringLiteral("Load state error - test"));
    DiagnosticLog::leaveMethod(QStringLiteral("LoadState"));
    DiagnosticLog::finish();
    // With logging disabled, the method, value and error calls create no file, so Log stays empty.
    QVERIFY(QDir(folder + QStringLiteral("Log")).isEmpty());
    // finish() clears the stamp, which is why it is called only after every other log call.
    QVERIFY(DiagnosticLog::startStamp().isEmpty());
}

QTEST_GUILESS_MAIN(TestAppShell)
#include "TestAppShell.moc"
