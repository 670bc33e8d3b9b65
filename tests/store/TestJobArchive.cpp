/*
 * Tests the archive of replaced jobs. JobStore::archive writes a job's state, errors and an index
 * into a folder under the archive root, named by start time and title. JobArchive::list reads
 * those folders back, openFrom loads one entry into a fresh fixture, and JobArchive::csv turns a
 * list into a spreadsheet file. init() gives each test its own temporary XDG_DATA_HOME, so the
 * data folder and archive start empty, and every StoreFixture built in one test sees the same
 * files. Several tests check what is left on disk after a failure, not only the error string
 * returned.
 */
#include "ChartTail.h"
#include "ErrorsFile.h"
#include "JobArchive.h"
#include "QualitySettings.h"
#include "SaveWriter.h"
#include "StateRecord.h"
#include "StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {
// Returns true only when the file opened and every byte was written. Used to plant damaged or
// hand-edited files.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The archive of replaced jobs: which jobs are kept, their folders and index, opening one again, the CSV list.
class TestJobArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void archivingRules_data();
    void archivingRules();
    void twoJobsInTheSameSecond();
    void openedJobComesBackStopped();
    void damagedEntriesListedAsDamaged();
    void failedArchivingLeavesNothing();
    void csvForInvoicing();

private:
    // The application's data folder inside the temporary home. It ends with a slash so file names
    // can be appended directly.
    QString data() const { return home->path() + QStringLiteral("/Scrivlet/"); }
    // Builds a new JobArchive over the same folder on each call, so every listing reads the disk
    // again.
    JobArchive archive() const { return JobArchive(data()); }

    // Recreated for each test function by init() and deleted in cleanup(), which removes
    // everything the test wrote.
    std::unique_ptr<QTemporaryDir> home;
};

void TestJobArchive::init()
{
    home = std::make_unique<QTemporaryDir>();
    // Points the data location at the temporary folder before any fixture exists, so fixtures made
    // later in the test resolve their paths from it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home->path()));
}

void TestJobArchive::cleanup()
{
    home.reset();
}

void TestJobArchive::archivingRules_data()
{
    // kept is what JobArchive::worthKeeping must return. safe is the title part of the folder name
    // after unsafe characters are replaced, long titles are cut and a title of dots alone becomes
    // job.
    QTest::addColumn<bool>("docSelected");
    QTest::addColumn<int>("cnt");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("safe");
    const QString plain = QStringLiteral("Report.docx - Writer");
    // A job is kept only with a document chosen and at least one keystroke or error. The first two
    // rows are dropped; the next two are kept.
    QTest::newRow("empty job") << true << 0 << 0 << plain << false << QString();
    QTest::newRow("no document") << false << 40 << 2 << QString() << false << QString();
    QTest::newRow("keystrokes only") << true << 40 << 0 << plain << true << plain;
    QTest::newRow("errors only") << true << 0 << 3 << plain << true << plain;
    QTest::newRow("slashes and quotes") << true << 1 << 0 << QStringLiteral("a/b\\c: \"q\" 'x' <y>|?*.docx") << true
                                        << QStringLiteral("a_b_c_ _q_ _x_ _y____.docx");
    // Non-Latin titles pass through unchanged, including a character outside the Basic
    // Multilingual Plane.
    QTest::newRow("CJK") << true << 1 << 1 << QStringLiteral("翻訳レビュー 文档.docx - 𠀀") << true
                         << QStringLiteral("翻訳レビュー 文档.docx - 𠀀");
    // 300 copies of one Cyrillic letter are cut to 60, counted in characters, not UTF-8 bytes.
    QTest::newRow("300 characters") << true << 1 << 0 << QString(300, QChar(u'ж')) << true << QString(60, QChar(u'ж'));
    QTest::newRow("only dots") << true << 1 << 0 << QStringLiteral("...") << true << QStringLiteral("job");
}

void TestJobArchive::archivingRules()
{
    QFETCH(bool, docSelected);
    QFETCH(int, cnt);
    QFETCH(int, errors);
    QFETCH(QString, title);
    QFETCH(bool, kept);
    QFETCH(QString, safe);
    // The test sets fields on the fixture's job directly rather than through the tracker, so the
    // archive sees exactly these values.
    StoreFixture f;
    f.job().docSelected = docSelected;
    f.job().cnt = cnt;
    f.job().planCnt = 2000;
    f.job().startTime = 46000.5; // 2025-12-09 12:00
    f.tracker.figures().documentTitle = title;
    for (int i = 0; i < errors; ++i)
        f.addError(QStringLiteral("error %1").arg(i));
    // This is checked for every row. Rows that are not kept stop here without archiving.
    QCOMPARE(JobArchive::worthKeeping(docSelected, cnt, errors), kept);
    if (!kept)
        return;
    QString name;
    // An empty string means success. The out-parameter receives the folder name, which starts with
    // the start time as yyyyMMdd-hhmmss.
    QCOMPARE(f.store.archive(QualitySettings(), &name), QString());
    QCOMPARE(name, QStringLiteral("20251209-120000-") + safe);
    const QList<ArchivedJob> jobs = archive().list();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(!jobs.first().damaged);
    QCOMPARE(jobs.first().name, name);
    QCOMPARE(jobs.first().title, title);
    QCOMPARE(jobs.first().cnt, cnt);
    QCOMPARE(jobs.first().errors, errors);
    // planCnt 2000 is the divisor of the score checked next. With 3 errors: 3 × 25 = 75 points
    // over 2,000 characters, which is 37.5 per 1,000, stored as 3750 hundredths.
    QCOMPARE(jobs.first().planCnt, 2000);
    // Each error weighs Critical (severity 2): 25 points, per 1,000 of 2,000 characters.
    QCOMPARE(jobs.first().scoreHundredths, qint64(errors * 25 * 100 / 2));
    // All three files must exist in the entry's folder. folderOf's result is joined to the file
    // name with no separator added.
    for (const QString& file : {JobStore::stateFileName(), JobStore::errorsFileName(), JobArchive::indexFileName()})
        QVERIFY2(QFileInfo::exists(archive().folderOf(name) + file), qPrintable(file));
    // Nothing half-written stays behind.
    QCOMPARE(QDir(archive().root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

void TestJobArchive::twoJobsInTheSameSecond()
{
    // Both archives share a start time and title, so the second name collides and gets -2
    // appended. The first folder is left as it was.
    StoreFixture f;
    f.job().docSelected = true;
    f.job().cnt = 5;
    f.job().startTime = 46000.5;
    f.tracker.figures().documentTitle = QStringLiteral("Same");
    QString first;
    QString second;
    QCOMPARE(f.store.archive(QualitySettings(), &first), QString());
    // A different count for the second archive shows that the two entries hold separate snapshots:
    // 5 + 6 = 11.
    f.job().cnt = 6;
    QCOMPARE(f.store.archive(QualitySettings(), &second), QString());
    QCOMPARE(first, QStringLiteral("20251209-120000-Same"));
    QCOMPARE(second, QStringLiteral("20251209-120000-Same-2"));
    const QList<ArchivedJob> jobs = archive().list();
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs.at(0).cnt + jobs.at(1).cnt, 11);
}

void TestJobArchive::openedJobComesBackStopped()
{
    // 2,500 points is more than the 2,049 a state record holds, so the archived entry must carry
    // the chart tail as well.
    QList<qint32> chart;
    for (int i = 0; i < 2500; ++i)
        chart.append(i % 31);
    QString name;
    {
        StoreFixture f;
        f.job().docSelected = true;
        // The job is archived as paused and not complete. Opening must ignore these flags and
        // bring the job back finished.
        f.job().isRunning = false;
        f.job().isPaused = true;
        f.job().isComplete = false;
        f.job().cnt = 777;
        f.job().planCnt = 4000;
        f.job().startTime = 46000.25;
        f.job().pauseTime = 46001.0;
        // currSec 9000 minus pauseSec 600 gives the 8400 worked seconds expected in lTimeSec after
        // opening.
        f.job().currSec = 9000;
        f.job().pauseSec = 600;
        f.tracker.figures().documentTitle = QStringLiteral("Long job 文档");
        f.tracker.setSeries(chart);
        f.addError(QStringLiteral("kept one"));
        f.addError(QStringLiteral("kept two"));
        QCOMPARE(f.store.archive(QualitySettings(), &name), QString());
    }
    // A second fixture in the same home stands for the running program. Opening replaces its one
    // current error and keeps its English language.
    StoreFixture g;
    g.job().language = Language::English;
    g.addError(QStringLiteral("current"));
    // openFrom replaces the current error list with the archived one, while the language stays the
    // one already set.
    QCOMPARE(g.store.openFrom(archive().folderOf(name)), QString());
    QCOMPARE(g.tracker.labels().lApplicationName, QStringLiteral("Long job 文档"));
    QCOMPARE(g.job().cnt, 777);
    QCOMPARE(g.job().planCnt, 4000);
    QCOMPARE(g.job().pauseSec, 600);
    QCOMPARE(g.job().lTimeSec, 8400);
    QCOMPARE(g.job().language, Language::English);
    QVERIFY(g.job().docSelected && g.job().isComplete && g.job().isFinished);
    QVERIFY(!g.job().isRunning && !g.job().isPaused && !g.job().isContinue);
    QCOMPARE(g.tracker.series(), chart);
    QCOMPARE(g.dm.cdsErrors->recordCount(), 2);
    QCOMPARE(g.dm.cdsErrors->value(1, 0).toString(), QStringLiteral("kept two"));

    // A damaged entry changes nothing.
    QVERIFY(writeFile(archive().folderOf(name) + JobStore::errorsFileName(), "broken"));
    StoreFixture h;
    h.addError(QStringLiteral("current"));
    // The failed open returns a message and leaves the fixture as it was: its one error stays and
    // cnt is still zero, even though the entry's state file is intact.
    QVERIFY(!h.store.openFrom(archive().folderOf(name)).isEmpty());
    QCOMPARE(h.dm.cdsErrors->recordCount(), 1);
    QCOMPARE(h.job().cnt, 0);
}

void TestJobArchive::damagedEntriesListedAsDamaged()
{
    StoreFixture f;
    f.job().docSelected = true;
    f.job().cnt = 1;
    f.tracker.figures().documentTitle = QStringLiteral("Good");
    f.job().startTime = 46000.5;
    QString good;
    QCOMPARE(f.store.archive(QualitySettings(), &good), QString());
    // Three damaged entries are planted: a folder with no index, one whose index is 300 bytes of
    // x, and a copy of the good index with one bit of byte 12 flipped.
    QVERIFY(QDir().mkpath(archive().root() + QStringLiteral("20250101-000000-No index")));
    QVERIFY(QDir().mkpath(archive().root() + QStringLiteral("20250102-000000-Garbage")));
    QVERIFY(writeFile(archive().root() + QStringLiteral("20250102-000000-Garbage/job.idx"), QByteArray(300, 'x')));
    QByteArray flipped = readFile(archive().folderOf(good) + JobArchive::indexFileName());
    QVERIFY(QDir().mkpath(archive().root() + QStringLiteral("20250103-000000-Flipped")));
    flipped[12] = static_cast<char>(flipped.at(12) ^ 0x40);
    QVERIFY(writeFile(archive().root() + QStringLiteral("20250103-000000-Flipped/job.idx"), flipped));
    // What a kill while archiving leaves: not a job.
    QVERIFY(QDir().mkpath(archive().root() + QStringLiteral(".incoming-123")));

    // The hidden folder is not counted, leaving four entries. The good one comes first, and the
    // three damaged ones are still listed by name so they can be removed.
    const QList<ArchivedJob> jobs = archive().list();
    QCOMPARE(jobs.size(), 4);
    QCOMPARE(jobs.first().name, good);
    QVERIFY(!jobs.first().damaged);
    for (qsizetype i = 1; i < jobs.size(); ++i)
        QVERIFY2(jobs.at(i).damaged, qPrintable(jobs.at(i).name));
    // A damaged entry is removed by name just like a good one.
    QCOMPARE(archive().remove(jobs.at(1).name), QString());
    QCOMPARE(archive().list().size(), 3);
    // A name that climbs out of the archive root is refused with an error.
    QVERIFY(!archive().remove(QStringLiteral("../Scrivlet")).isEmpty());
}

void TestJobArchive::failedArchivingLeavesNothing()
{
    StoreFixture f;
    f.job().docSelected = true;
    f.job().cnt = 1;
    // Twenty comments of 1,500 characters each make an errors file far larger than the 16,384-byte
    // limit set below.
    for (int i = 0; i < 20; ++i)
        f.addError(QString(1500, QLatin1Char('n')));
    f.tracker.figures().documentTitle = QStringLiteral("Full disk");
    {
        // As on a nearly full disk: state.dat fits, errors.dat does not.
        std::signal(SIGXFSZ, SIG_IGN);
        // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of ending the test
        // process. The saved limit is restored right after the call.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = 16384;
        setrlimit(RLIMIT_FSIZE, &limit);
        const QString error = f.store.archive(QualitySettings());
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!error.isEmpty());
    }
    // The failed archive leaves no entry and nothing at all under the root, not even a hidden
    // working folder.
    QVERIFY(archive().list().isEmpty());
    QCOMPARE(QDir(archive().root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The job itself is untouched.
    QCOMPARE(f.dm.cdsErrors->recordCount(), 20);
}

void TestJobArchive::csvForInvoicing()
{
    // Three hand-made entries: a full one, one with only a title and start time, and a damaged
    // one, which must not appear in the CSV.
    QList<ArchivedJob> jobs(3);
    jobs[0].title = QStringLiteral("Contract, \"final\".docx");
    jobs[0].startTime = 46000.5;
    jobs[0].planCnt = 10000;
    jobs[0].currSec = 7200;
    jobs[0].workSec = 5400;
    jobs[0].cnt = 2500;
    jobs[0].errors = 4;
    jobs[0].scoreHundredths = 140;
    jobs[1].title = QStringLiteral("=HYPERLINK(\"x\")");
    jobs[1].startTime = 46001.5;
    jobs[2].damaged = true;
    jobs[2].name = QStringLiteral("broken");
    const QByteArray csv = JobArchive::csv(jobs, Language::English);
    // A byte order mark, so spreadsheets read the titles as UTF-8.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    // After the three-byte mark, rows end in CRLF. Three lines means the header plus two rows, so
    // the damaged entry is left out.
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // Header fields that contain a comma are quoted.
    QCOMPARE(lines.at(0),
             QStringLiteral("Document,Date,Size,Time,Keystrokes,Depth [%],Speed [chars/h],Errors,"
                            "\"Points per 1,000 chars\""));
    // Traced from the first entry: the title is quoted with its quotes doubled. Size is planCnt.
    // Time is workSec 5400 shown as 1:30. Depth is 2500 of 10000 = 25. The 140 hundredths print as
    // 1.4.
    QCOMPARE(lines.at(1),
             QStringLiteral("\"Contract, \"\"final\"\".docx\",2025-12-09 12:00,10000,1:30,2500,25,5000,4,1.4"));
    // A title never reaches a spreadsheet as a formula.
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\",2025-12-10 12:00,0,0:00,0,")),
             qPrintable(lines.at(2)));
}

// Creates a QCoreApplication and runs each private slot as a test.
QTEST_GUILESS_MAIN(TestJobArchive)
#include "TestJobArchive.moc"
