/*
 * Tests how JobStore saves the tracker's job and restores it in a later run. SaveState writes
 * state.dat, a fixed 11,368-byte record, plus errors.dat, and for charts over 2,049 points also
 * chart.dat. LoadState reads them back into a new StoreFixture. A FakeClock from init() drives all
 * times. A typical test saves in one fixture, advances the clock to stand for the program being
 * closed, then loads in another and checks the pause, worked time, chart and title. Other tests
 * plant damaged or truncated files, cap file sizes to force write failures, and check permissions,
 * leftover files and how often errors.dat is written.
 */
#include "AppPaths.h"
#include "ChartTail.h"
#include "Clock.h"
#include "ErrorsFile.h"
#include "FakeClock.h"
#include "JobTime.h"
#include "SaveWriter.h"
#include "ScopedTimeZone.h"
#include "StateRecord.h"
#include "StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <sys/resource.h>

namespace {
// The window title used as the document in every job these tests run.
const QString document = QStringLiteral("Report.docx - Writer");
// Used to advance the fake clock by whole days.
constexpr double secondsPerDay = 86400.0;

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns true only when the file opened and every byte was written. Used to plant truncated,
// padded or damaged files.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Files may grow to at most the given size while it lives, as on a nearly full disk; as root a read-only
// folder would not stop a write, this does.
class FileSizeLimit
{
public:
    // Lowers only the soft limit and keeps the hard one. SIGXFSZ is ignored so that a too-large
    // write returns an error to the writer instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit that was in force before, so later writes in the test run normally.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits in force before the constructor changed them.
    rlimit saved{};
};
} // namespace

class TestJobStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartMakesThePrivateDataFolder();
    void noStateFileGivesAFreshJob();
    void loadCases_data();
    void loadCases();
    void titlesComeBack_data();
    void titlesComeBack();
    void cyrillicTitleThroughTheAnsiFields();
    void chineseTitleThroughTheCopy();
    void runningJobComesBackPausedTenMinutesLater();
    void pausedJobAfterMoreThanADay();
    void idleJobComesBackAsItWas();
    void stoppedJobComesBackStopped();
    void longChartComesBackWhole();
    void tailOfAnotherChartIsNotJoined();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void errorsWrittenOnlyWhenChanged();
    void backgroundSavesEndWithTheLast();
    void emptyChartStaysEmpty();
    void languageFromTheFileWins();

    void phaseRule_data();
    void phaseRule();
    void nestedSaveDoesNothing();
    void filesArePrivate();
    void failedStateWriteLeavesBothFiles();
    void failedErrorsWriteLeavesThePreviousErrors();
    void deletedDataFolderIsMadeAgain();
    void chartPointWhileRunningSaves();
    void jobAcrossDaysThroughTheFile_data();
    void jobAcrossDaysThroughTheFile();
    void recordPausedAFullDayAgo();
    void stoppedJobReopenedDaysLater_data();
    void stoppedJobReopenedDaysLater();
    void pauseOverDaylightSavingOnLoad_data();
    void pauseOverDaylightSavingOnLoad();

private:
    // Paths of the two main files in the data folder. The names come from JobStore, so the tests
    // follow any renaming there.
    QString stateFile() const { return data() + JobStore::stateFileName(); }
    QString errorsFile() const { return data() + JobStore::errorsFileName(); }
    QString data() const { return home->path() + QStringLiteral("/Scrivlet/"); }
    // A running job on the document, started at the clock's time, with some keystrokes and chart points.
    static void runJob(StoreFixture& f, FakeClock& clock, int minutes);
    // Worked minutes, a tick each, with the keystrokes of the minute (its number modulo 7, plus one) typed first.
    static void workMinutes(StoreFixture& f, FakeClock& clock, int& minute, int minutes);

    std::unique_ptr<QTemporaryDir> home;
    // Recreated for each test. pauseOverDaylightSavingOnLoad swaps in a clock set to its own
    // instant.
    std::unique_ptr<FakeClock> clock;
};

void TestJobStore::init()
{
    home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
    // Fixtures built later take their times from this clock, as the comparisons of startTime with
    // clock->now() show.
    clock = std::make_unique<FakeClock>(46000.5);
}

void TestJobStore::cleanup()
{
    clock.reset();
    home.reset();
}

void TestJobStore::runJob(StoreFixture& f, FakeClock& clock, int minutes)
{
    // The document is both the host's title and the foreground window, so selecting it and ticking
    // the timer treat it as the active document.
    f.host.documentTitle = document;
    f.windows.foreground = document;
    f.tracker.aSelectDocumentExecute();
    f.tracker.aStartExecute();
    // Each simulated second advances the clock and ticks the timer. A key every third second gives
    // 20 key presses a minute, for example 100 over five minutes.
    for (int second = 0; second < minutes * 60; ++second) {
        clock.advanceSeconds(1);
        f.tracker.Timer1Timer();
        if (second % 3 == 0)
            f.tracker.hookKey(0x41, 0x001E0001);
    }
}

void TestJobStore::workMinutes(StoreFixture& f, FakeClock& clock, int& minute, int minutes)
{
    // minute is shared across calls, so the keystroke pattern continues where the previous call
    // stopped. For example, after 480 minutes the next minute types 480 % 7 + 1 = 5 keys.
    for (int i = 0; i < minutes; ++i, ++minute) {
        // The keys come before the minute's tick so they land in the chart point that tick adds.
        for (int key = 0; key < minute % 7 + 1; ++key)
            f.tracker.hookKey(0x41, 0x001E0001);
        clock.advanceSeconds(60);
        f.tracker.Timer1Timer();
    }
}

void TestJobStore::firstStartMakesThePrivateDataFolder()
{
    StoreFixture f;
    // Building the fixture alone does not create the folder; LoadState does.
    QVERIFY(!QFileInfo::exists(data()));
    f.store.LoadState();
    const QFileInfo folder(data());
    QVERIFY(folder.isDir());
    // The 0x0777 mask keeps Qt's user, group and other bits and drops the owner bits. Only read,
    // write and search for the user may remain.
    QCOMPARE(folder.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

void TestJobStore::noStateFileGivesAFreshJob()
{
    {
        // The errors file is written on its own, with no state.dat, by a fixture that is destroyed
        // before the fixture under test is built.
        StoreFixture before;
        before.addError(QStringLiteral("first"));
        before.addError(QStringLiteral("second"));
        QDir().mkpath(data());
        QVERIFY(ErrorsFile::save(*before.dm.cdsErrors, errorsFile()).isEmpty());
    }
    StoreFixture f;
    f.job().language = Language::English;
    // 90 seconds later, so a startTime equal to now shows the job was started afresh at load.
    clock->advanceSeconds(90);
    QStringList records;
    // The observer receives LoadState's trace: the entry, one error about the missing state file,
    // and the exit.
    f.store.observer = [&](const QString& kind, const QString& text, qint64) {
        records << kind + QLatin1Char(' ') + text;
    };
    f.store.LoadState();
    // Errors load even without a state file, while the job itself is reset: start time now,
    // language kept, no document, and a chart of one zero point.
    QCOMPARE(f.dm.cdsErrors->recordCount(), 2);
    QCOMPARE(f.dm.cdsErrors->value(1, 0).toString(), QStringLiteral("second"));
    QCOMPARE(f.job().startTime, clock->now());
    QCOMPARE(f.job().language, Language::English);
    QVERIFY(!f.job().docSelected);
    QVERIFY(!f.job().isContinue);
    QCOMPARE(f.tracker.series(), QList<qint32>{0});
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.first(), QStringLiteral("enter LoadState"));
    QVERIFY(records.at(1).startsWith(QStringLiteral("error Load state error - ")));
    QCOMPARE(records.last(), QStringLiteral("leave LoadState"));
}

void TestJobStore::loadCases_data()
{
    // sizeChange is added to the 11,368 bytes of a saved state.dat. A value of -11368 leaves an
    // empty file.
    QTest::addColumn<int>("sizeChange");
    QTest::addColumn<bool>("loads");
    QTest::newRow("whole") << 0 << true;
    // A file one byte short is rejected; a file one byte longer still loads.
    QTest::newRow("one byte short") << -1 << false;
    QTest::newRow("one byte more") << 1 << true;
    QTest::newRow("empty") << -11368 << false;
}

void TestJobStore::loadCases()
{
    QFETCH(int, sizeChange);
    QFETCH(bool, loads);
    {
        StoreFixture saved;
        saved.addError(QStringLiteral("kept"));
        // Three running minutes give a chart of at least three points and a job saved while
        // running, which then loads as paused.
        runJob(saved, *clock, 3);
        saved.job().planCnt = 5000;
        saved.job().language = Language::English;
        QCOMPARE(saved.store.SaveState(), QString());
    }
    QByteArray bytes = readFile(stateFile());
    // The record's size is fixed, whatever the title or chart length.
    QCOMPARE(bytes.size(), 11368);
    if (sizeChange < 0)
        bytes.chop(-sizeChange);
    else
        bytes.append(sizeChange, 'x');
    QVERIFY(writeFile(stateFile(), bytes));

    StoreFixture f;
    // As left by start-up: the language of settings.ini, a title and a choice from before.
    f.job().language = Language::Russian;
    f.job().planCnt = 77;
    f.job().docSelected = true;
    f.tracker.figures().documentTitle = QStringLiteral("before");
    // 30 seconds later, so a reset startTime equal to now can be told apart from the saved one.
    clock->advanceSeconds(30);
    f.store.LoadState();
    // The one error loads in both cases, since errors.dat is read independently of state.dat.
    QCOMPARE(f.dm.cdsErrors->recordCount(), 1);
    if (loads) {
        QCOMPARE(f.tracker.labels().lApplicationName, document);
        QCOMPARE(f.job().planCnt, 5000);
        QCOMPARE(f.job().language, Language::English);
        QVERIFY(f.job().isPaused);
        QVERIFY(f.tracker.series().size() >= 3);
    } else {
        // The reset path: a fresh job, with the title, the choice and the language left alone.
        QCOMPARE(f.tracker.labels().lApplicationName, QStringLiteral("before"));
        QVERIFY(f.job().docSelected);
        QCOMPARE(f.job().language, Language::Russian);
        // planCnt falls back to 0 and the plan labels to - and 0. docSelected, the title and the
        // language keep the values set before LoadState.
        QCOMPARE(f.job().planCnt, 0);
        QCOMPARE(f.job().planTime, 0.0);
        QCOMPARE(f.tracker.labels().lPlanTime, QStringLiteral("-"));
        QCOMPARE(f.tracker.labels().lPlanEditCnt, QStringLiteral("0"));
        QCOMPARE(f.job().cnt, 0);
        QVERIFY(!f.job().isPaused);
        QVERIFY(f.job().isComplete);
        QVERIFY(!f.job().isContinue);
        QCOMPARE(f.job().startTime, clock->now());
        QCOMPARE(f.tracker.series(), QList<qint32>{0});
    }
}

void TestJobStore::titlesComeBack_data()
{
    // length is the title's size, restored is how many characters come back, and tail is the value
    // expected in byte 256.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("restored");
    QTest::addColumn<int>("tail");
    QTest::newRow("255") << 255 << 255 << 0;
    QTest::newRow("256") << 256 << 256 << 1;
    // With 300 characters, byte 0 holds 255 and byte 256 holds 10. So 255 + 10 = 265 characters
    // come back and the last 35 are lost.
    QTest::newRow("300") << 300 << 265 << 10;
}

void TestJobStore::titlesComeBack()
{
    QFETCH(int, length);
    QFETCH(int, restored);
    QFETCH(int, tail);
    QString title;
    for (int i = 0; i < length; ++i)
        title.append(QChar(u'a' + i % 26));
    {
        StoreFixture saved;
        saved.tracker.figures().documentTitle = title;
        QCOMPARE(saved.store.SaveState(), QString());
    }
    const QByteArray bytes = readFile(stateFile());
    // Byte 0 holds the title length, capped at 255.
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(bytes.at(0))), qMin(length, 255));
    QCOMPARE(static_cast<int>(bytes.at(256)), tail);
    StoreFixture f;
    f.store.LoadState();
    QCOMPARE(f.tracker.labels().lApplicationName, title.left(restored));

    // Through the fixed fields alone, as another reader of the layout sees them.
    QByteArray plain = bytes;
    // Zeroing byte 340 makes the loader skip the copy. The fixed fields alone must then restore
    // the same prefix.
    plain[340] = 0;
    QVERIFY(writeFile(stateFile(), plain));
    StoreFixture g;
    g.store.LoadState();
    QCOMPARE(g.tracker.labels().lApplicationName, title.left(restored));
}

void TestJobStore::cyrillicTitleThroughTheAnsiFields()
{
    const QString title = QStringLiteral("Отчёт о переводе.docx - Редактор");
    // The ANSI code page for a Russian locale. Both fixtures get it, so saving and loading use the
    // same single-byte encoding.
    const int cyrillic = AnsiCodePage::forLocale(QStringLiteral("ru_RU.UTF-8"));
    {
        StoreFixture saved(cyrillic);
        saved.tracker.figures().documentTitle = title;
        QCOMPARE(saved.store.SaveState(), QString());
    }
    QByteArray bytes = readFile(stateFile());
    // The title's first characters sit right after the length byte, encoded in that code page.
    QCOMPARE(bytes.mid(1, 5), QByteArray("\xce\xf2\xf7\xb8\xf2"));
    // Without the copy: the ANSI fields carry the title whole in a Cyrillic locale.
    bytes[340] = 0;
    QVERIFY(writeFile(stateFile(), bytes));
    StoreFixture f(cyrillic);
    f.store.LoadState();
    QCOMPARE(f.tracker.labels().lApplicationName, title);
}

void TestJobStore::chineseTitleThroughTheCopy()
{
    const QString title = QStringLiteral("翻译审校 - 文档.docx");
    {
        // Code page 1251 cannot encode these characters, so the ANSI fields get replacement
        // characters and only the copy holds the title.
        StoreFixture saved(1251);
        saved.tracker.figures().documentTitle = title;
        QCOMPARE(saved.store.SaveState(), QString());
    }
    StoreFixture whole(1251);
    whole.store.LoadState();
    QCOMPARE(whole.tracker.labels().lApplicationName, title);

    // A damaged copy is not used: the ANSI title comes back, with its replacement characters.
    QByteArray bytes = readFile(stateFile());
    // Setting one byte inside the copy to 0xff makes it unusable. Each of the six CJK characters
    // then comes back as a question mark from the ANSI fields.
    bytes[347] = static_cast<char>(0xff);
    QVERIFY(writeFile(stateFile(), bytes));
    StoreFixture damaged(1251);
    damaged.store.LoadState();
    QCOMPARE(damaged.tracker.labels().lApplicationName, QStringLiteral("???? - ??.docx"));
}

void TestJobStore::runningJobComesBackPausedTenMinutesLater()
{
    // Figures read just before closing, to compare with what loading produces.
    qint32 pauseSecAtClose = 0;
    qint32 workedAtClose = 0;
    qint32 cntAtClose = 0;
    QList<qint32> chart;
    {
        StoreFixture running;
        runJob(running, *clock, 5);
        QVERIFY(running.job().isRunning);
        pauseSecAtClose = running.job().pauseSec;
        workedAtClose = running.job().lTimeSec;
        cntAtClose = running.job().cnt;
        chart = running.tracker.series();
        // Saved while running, then dropped when the scope ends, as if the program closed.
        QCOMPARE(running.store.SaveState(), QString());
    }
    // Ten minutes pass while the program is closed.
    clock->advanceSeconds(600);
    StoreFixture f;
    f.windows.foreground = document;
    QStringList records;
    f.store.observer = [&](const QString& kind, const QString& text, qint64 value) {
        records << QStringLiteral("%1 %2 %3").arg(kind, text).arg(value);
    };
    f.store.LoadState();
    QVERIFY(f.job().isPaused);
    QVERIFY(!f.job().isRunning);
    QVERIFY(!f.job().isComplete);
    QVERIFY(f.job().isContinue);
    // The ten closed minutes count as pause: pauseSec grows by 600, worked seconds and keystrokes
    // stay, and pauseTime becomes the load time.
    QCOMPARE(f.job().pauseSec, pauseSecAtClose + 600);
    QCOMPARE(f.job().lTimeSec, workedAtClose);
    QCOMPARE(f.job().cnt, cntAtClose);
    QCOMPARE(f.job().pauseTime, clock->now());
    QCOMPARE(f.tracker.series(), chart);
    QCOMPARE(f.tracker.labels().lApplicationName, document);
    // The trace shows LoadState reading currSec as worked plus paused seconds at close. It then
    // raises pauseSec from its saved value by the 600 closed seconds.
    const QStringList expected = {
        QStringLiteral("enter LoadState 0"),
        QStringLiteral("value currSec %1").arg(workedAtClose + pauseSecAtClose),
        QStringLiteral("value pauseSec %1").arg(pauseSecAtClose),
        QStringLiteral("value pauseSec %1").arg(pauseSecAtClose + 600),
        QStringLiteral("leave LoadState 0"),
    };
    QCOMPARE(records, expected);

    // The same working time is shown; resuming counts on from there.
    f.tracker.UpdateInfo(true);
    // The label, in Russian here, shows the worked time from before closing; the closed minutes
    // are not counted.
    QCOMPARE(f.tracker.labels().lTime, JobTime::SecToTime(workedAtClose, Language::Russian));
    const ActionStates states = f.tracker.ActionManager1Update(true);
    // The start action is enabled for the paused job.
    QVERIFY(states.start);
    f.tracker.aStartExecute();
    QVERIFY(f.job().isRunning);
    // One tick and one key after resuming add exactly one worked second and one keystroke.
    clock->advanceSeconds(1);
    f.tracker.Timer1Timer();
    f.tracker.hookKey(0x41, 0x001E0001);
    QCOMPARE(f.job().cnt, cntAtClose + 1);
    QCOMPARE(f.job().lTimeSec, workedAtClose + 1);
}

void TestJobStore::pausedJobAfterMoreThanADay()
{
    qint32 pauseSecAtClose = 0;
    {
        StoreFixture paused;
        runJob(paused, *clock, 2);
        paused.tracker.aPauseExecute();
        pauseSecAtClose = paused.job().pauseSec;
        QCOMPARE(paused.store.SaveState(), QString());
    }
    // 25 hours and 10 minutes later: the pause grows by all of it.
    clock->advanceSeconds(25 * 3600 + 600);
    StoreFixture f;
    f.store.LoadState();
    QVERIFY(f.job().isPaused);
    // All 90,600 seconds are added, with no cap at one day.
    QCOMPARE(f.job().pauseSec, pauseSecAtClose + 25 * 3600 + 600);
}

void TestJobStore::idleJobComesBackAsItWas()
{
    {
        StoreFixture ready;
        ready.host.documentTitle = document;
        ready.tracker.aSelectDocumentExecute();
        ready.job().planCnt = 1200;
        ready.job().pauseSec = 0;
        QCOMPARE(ready.store.SaveState(), QString());
    }
    // An hour passes, yet pauseSec stays 0: a job that was selected but never started gathers no
    // pause time while closed.
    clock->advanceSeconds(3600);
    StoreFixture f;
    f.store.LoadState();
    QVERIFY(f.job().docSelected);
    QVERIFY(f.job().isComplete);
    QVERIFY(!f.job().isPaused);
    QVERIFY(!f.job().isRunning);
    QVERIFY(!f.job().isContinue);
    QCOMPARE(f.job().pauseSec, 0);
    QCOMPARE(f.job().planCnt, 1200);
    QCOMPARE(f.tracker.labels().lApplicationName, document);
}

void TestJobStore::stoppedJobComesBackStopped()
{
    {
        StoreFixture stopped;
        runJob(stopped, *clock, 2);
        // The job is stopped before saving. It loads finished and complete, with the report action
        // enabled.
        stopped.tracker.aStopExecute();
        QCOMPARE(stopped.store.SaveState(), QString());
    }
    StoreFixture f;
    f.store.LoadState();
    QVERIFY(f.job().isFinished);
    QVERIFY(f.job().isComplete);
    QVERIFY(!f.job().isPaused);
    QVERIFY(f.tracker.ActionManager1Update(true).report);
}

void TestJobStore::longChartComesBackWhole()
{
    // More than 34 hours of work: state.dat keeps its layout and its first 2049 points, chart.dat the rest.
    QList<qint32> chart;
    for (int i = 0; i < 2500; ++i)
        chart.append(i % 97);
    {
        StoreFixture saved;
        saved.job().startTime = 46000.25;
        saved.tracker.setSeries(chart);
        QCOMPARE(saved.store.SaveState(), QString());
    }
    // The file is still 11,368 bytes although the chart has 2,500 points. The record carries the
    // first 2,049 points and chart.dat the other 451.
    QCOMPARE(QFileInfo(stateFile()).size(), 11368);
    const std::optional<StateRecord> record = StateRecord::decode(readFile(stateFile()));
    QVERIFY(record);
    QCOMPARE(record->chart, chart.first(2049));
    StoreFixture f;
    f.store.LoadState();
    QCOMPARE(f.tracker.series(), chart);
    // A tail that matches is joined on, and nothing is set aside.
    QVERIFY(f.store.setAside().isEmpty());

    // A new job with a short chart: the old tail goes once state.dat no longer needs it.
    f.tracker.setSeries({0, 3});
    QCOMPARE(f.store.SaveState(), QString());
    // With two points, state.dat holds the whole chart, so the save deletes chart.dat.
    QVERIFY(!QFileInfo::exists(data() + ChartTail::fileName()));
}

void TestJobStore::tailOfAnotherChartIsNotJoined()
{
    // 2,100 points: 2,049 go in the record and 51 in the tail.
    QList<qint32> chart(2100, 7);
    {
        StoreFixture saved;
        saved.job().startTime = 46000.25;
        saved.tracker.setSeries(chart);
        QCOMPARE(saved.store.SaveState(), QString());
    }
    const QByteArray tail = readFile(data() + ChartTail::fileName());
    // decode accepts the tail only with the same start time, the same head as the record and
    // intact bytes. Each of the next three checks changes one of these.
    QVERIFY(ChartTail::decode(tail, 46000.25, chart.first(2049)));
    // Another job's start, another head, or damage: the record's 2049 points alone.
    QVERIFY(!ChartTail::decode(tail, 46000.5, chart.first(2049)));
    QList<qint32> otherHead = chart.first(2049);
    otherHead[5] = 8;
    QVERIFY(!ChartTail::decode(tail, 46000.25, otherHead));
    QByteArray damaged = tail;
    // Flipping one bit of byte 30 is enough for decode to refuse the tail.
    damaged[30] = static_cast<char>(damaged.at(30) ^ 1);
    QVERIFY(!ChartTail::decode(damaged, 46000.25, chart.first(2049)));
    QVERIFY(writeFile(data() + ChartTail::fileName(), damaged));
    StoreFixture f;
    f.store.LoadState();
    // The damaged tail is dropped: the series is the record's 2,049 points, and the tail file is
    // set aside.
    QCOMPARE(f.tracker.series(), chart.first(2049));
    QCOMPARE(f.store.setAside().size(), 1);
}

void TestJobStore::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Three kinds of damage: an errors file of garbage, one cut short after a few bytes, and a
    // state file 368 bytes short of 11,368.
    QTest::newRow("errors.dat of garbage") << JobStore::errorsFileName() << QByteArray(5000, 'x');
    QTest::newRow("errors.dat cut short") << JobStore::errorsFileName() << QByteArray("SCRVERRS\x02\x00");
    QTest::newRow("state.dat cut short") << JobStore::stateFileName() << QByteArray(11000, '\0');
}

void TestJobStore::damagedFileIsMovedAside()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(data()));
    QVERIFY(writeFile(data() + name, bytes));
    StoreFixture f;
    f.store.LoadState();
    QCOMPARE(f.store.setAside().size(), 1);
    const QString aside = f.store.setAside().first();
    // The file is renamed to its name plus a .damaged- suffix starting with 20, so it is no longer
    // at the path that gets loaded.
    QVERIFY2(aside.startsWith(name + QStringLiteral(".damaged-20")), qPrintable(aside));
    QVERIFY(!QFileInfo::exists(data() + name));
    // The next saves write fresh files beside it and never over it.
    f.addError(QStringLiteral("new"));
    // Two saves in a row write new files beside the renamed one and must not touch it.
    QCOMPARE(f.store.SaveState(), QString());
    QCOMPARE(f.store.SaveState(), QString());
    QCOMPARE(readFile(data() + aside), bytes);
    QVERIFY(QFileInfo::exists(stateFile()) && QFileInfo::exists(errorsFile()));

    // Damaged again at the next start, in the same second: a second name, the first one kept.
    QVERIFY(writeFile(data() + name, bytes));
    StoreFixture again;
    again.store.LoadState();
    QCOMPARE(again.store.setAside().size(), 1);
    QVERIFY(again.store.setAside().first() != aside);
    QCOMPARE(readFile(data() + aside), bytes);
    QCOMPARE(readFile(data() + again.store.setAside().first()), bytes);
}

void TestJobStore::errorsWrittenOnlyWhenChanged()
{
    {
        StoreFixture f;
        f.addError(QStringLiteral("one"));
        QCOMPARE(f.store.SaveState(), QString());
        // errorsWrites counts writes of errors.dat. The first save writes, a save where only cnt
        // changed does not, and an edited comment and a deleted record each add one.
        QCOMPARE(f.store.writer().errorsWrites(), 1);
        f.job().cnt = 9;
        QCOMPARE(f.store.SaveState(), QString());
        QCOMPARE(f.store.writer().errorsWrites(), 1);
        f.dm.cdsErrors->first();
        f.dm.cdsErrors->edit();
        f.dm.cdsErrors->setFieldValue(QStringLiteral("Comment"), QStringLiteral("changed"));
        f.dm.cdsErrors->post();
        QCOMPARE(f.store.SaveState(), QString());
        QCOMPARE(f.store.writer().errorsWrites(), 2);
        f.dm.cdsErrors->deleteRecord();
        QCOMPARE(f.store.SaveState(), QString());
        QCOMPARE(f.store.writer().errorsWrites(), 3);
        f.addError(QStringLiteral("two"));
        // Leaves a file with the single error "two" for the load below.
        QCOMPARE(f.store.SaveState(), QString());
    }
    // A list just loaded is the file's: not written again until it changes.
    StoreFixture f;
    f.store.LoadState();
    QCOMPARE(f.dm.cdsErrors->recordCount(), 1);
    QCOMPARE(f.store.SaveState(), QString());
    // Right after loading, saving writes the state but not errors.dat, since the list matches the
    // file.
    QCOMPARE(f.store.writer().errorsWrites(), 0);
    QCOMPARE(f.dm.cdsErrors->value(0, 0).toString(), QStringLiteral("two"));
    // A file removed behind our back is not known to be there: an empty start writes it once.
    QVERIFY(QFile::remove(errorsFile()));
    StoreFixture fresh;
    fresh.store.LoadState();
    QCOMPARE(fresh.store.SaveState(), QString());
    // The empty list, loaded after the file was removed, is written once, which recreates
    // errors.dat.
    QCOMPARE(fresh.store.writer().errorsWrites(), 1);
    QVERIFY(QFileInfo::exists(errorsFile()));
}

void TestJobStore::backgroundSavesEndWithTheLast()
{
    StoreFixture f;
    // SaveState hands snapshots to the writer, so the files are checked only after waitForSaves
    // returns.
    f.store.setBackground(true);
    // Counted on the writer thread; waitForSaves orders it before the checks.
    std::atomic<int> finished = 0;
    std::atomic<int> failed = 0;
    // Each finished signal counts one completed write, and separately each one that reported an
    // error.
    QObject::connect(
        &f.store.writer(), &SaveWriter::finished, &f.store.writer(),
        [&](const QString& error) {
            ++finished;
            if (!error.isEmpty())
                ++failed;
        },
        Qt::DirectConnection);
    // 200 saves, each with a new count and every tenth adding an error. The last snapshot
    // therefore has cnt 200 and 20 errors.
    for (int i = 1; i <= 200; ++i) {
        f.job().cnt = i;
        if (i % 10 == 0)
            f.addError(QStringLiteral("error %1").arg(i));
        QCOMPARE(f.store.SaveState(), QString());
    }
    f.store.waitForSaves();
    const std::optional<StateRecord> state = StateRecord::decode(readFile(stateFile()));
    QVERIFY(state);
    QCOMPARE(state->cnt, 200);
    StoreFixture loaded;
    QVERIFY(ErrorsFile::load(*loaded.dm.cdsErrors, errorsFile()));
    QCOMPARE(loaded.dm.cdsErrors->recordCount(), 20);
    // Snapshots that waited behind a write were replaced by newer ones, never written out of order.
    QVERIFY(finished >= 1 && finished <= 200);
    QCOMPARE(failed.load(), 0);
}

void TestJobStore::emptyChartStaysEmpty()
{
    StoreFixture saved;
    // An empty series is saved and loaded as empty, not replaced by the single zero point a reset
    // gives.
    saved.tracker.setSeries({});
    QCOMPARE(saved.store.SaveState(), QString());
    StoreFixture f;
    f.store.LoadState();
    QVERIFY(f.tracker.series().isEmpty());
    // Refreshing the labels with no chart points must not fail.
    f.tracker.UpdateInfo(true);
}

void TestJobStore::languageFromTheFileWins()
{
    {
        StoreFixture saved;
        saved.job().language = Language::Russian;
        QCOMPARE(saved.store.SaveState(), QString());
    }
    StoreFixture f;
    f.job().language = Language::English; // from settings.ini
    f.store.LoadState();
    // The language stored in state.dat replaces the one set before loading.
    QCOMPARE(f.job().language, Language::Russian);
}

void TestJobStore::phaseRule_data()
{
    // running and paused are the job's flags. The stored columns and pauseTimeIsNow describe the
    // record that currentRecord builds from them.
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("storedRunning");
    QTest::addColumn<bool>("storedPaused");
    QTest::addColumn<bool>("pauseTimeIsNow");
    QTest::newRow("paused") << false << true << false << true << false;
    // A running job is stored as paused, with the pause starting now, so a later load counts the
    // closed time as pause.
    QTest::newRow("running") << true << false << false << true << true;
    QTest::newRow("neither") << false << false << false << false << false;
}

void TestJobStore::phaseRule()
{
    QFETCH(bool, running);
    QFETCH(bool, paused);
    QFETCH(bool, storedRunning);
    QFETCH(bool, storedPaused);
    QFETCH(bool, pauseTimeIsNow);
    StoreFixture f;
    f.job().isRunning = running;
    f.job().isPaused = paused;
    // An old pauseTime, which a paused job keeps in the record and a running one replaces with
    // now.
    f.job().pauseTime = 45999.0;
    const StateRecord record = f.store.currentRecord();
    QCOMPARE(record.isRunning, storedRunning);
    QCOMPARE(record.isPaused, storedPaused);
    if (pauseTimeIsNow)
        QCOMPARE(record.pauseTime, clock->now());
    else if (paused)
        QCOMPARE(record.pauseTime, 45999.0);
    // Saving changes nothing in the job itself.
    QCOMPARE(f.job().isRunning, running);
    QCOMPARE(f.job().isPaused, paused);
}

void TestJobStore::nestedSaveDoesNothing()
{
    StoreFixture f;
    // With the flag already set, SaveState reports an error, writes nothing and leaves the flag
    // set.
    f.job().inSaveState = true;
    QVERIFY(!f.store.SaveState().isEmpty());
    QVERIFY(!QFileInfo::exists(stateFile()));
    QVERIFY(f.job().inSaveState);
    f.job().inSaveState = false;
    // A normal save clears the flag again before returning.
    QCOMPARE(f.store.SaveState(), QString());
    QVERIFY(!f.job().inSaveState);
    QVERIFY(QFileInfo::exists(stateFile()));
}

void TestJobStore::filesArePrivate()
{
    StoreFixture f;
    f.addError(QStringLiteral("x"));
    QCOMPARE(f.store.SaveState(), QString());
    for (const QString& path : {stateFile(), errorsFile()})
        QCOMPARE(QFileInfo(path).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(data()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Only the two files: no temporary file is left behind.
    QCOMPARE(QDir(data()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestJobStore::failedStateWriteLeavesBothFiles()
{
    StoreFixture f;
    f.addError(QStringLiteral("old"));
    f.job().cnt = 1;
    QCOMPARE(f.store.SaveState(), QString());
    const QByteArray oldState = readFile(stateFile());
    const QByteArray oldErrors = readFile(errorsFile());

    f.addError(QStringLiteral("new"));
    f.job().cnt = 2;
    {
        // 4,096 bytes is below state.dat's 11,368, so the state write fails.
        FileSizeLimit limit(4096);
        QVERIFY(!f.store.SaveState().isEmpty());
    }
    // The failed save still clears inSaveState. Otherwise every later save would be refused, as
    // nestedSaveDoesNothing shows.
    QVERIFY(!f.job().inSaveState);
    // Both files keep their old bytes even though the errors had changed, and no temporary file is
    // left.
    QCOMPARE(readFile(stateFile()), oldState);
    QCOMPARE(readFile(errorsFile()), oldErrors);
    QCOMPARE(QDir(data()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The next save starts afresh.
    QCOMPARE(f.store.SaveState(), QString());
    QVERIFY(readFile(stateFile()) != oldState);
}

void TestJobStore::failedErrorsWriteLeavesThePreviousErrors()
{
    StoreFixture f;
    f.addError(QStringLiteral("old"));
    QCOMPARE(f.store.SaveState(), QString());
    const QByteArray oldErrors = readFile(errorsFile());
    f.job().cnt = 5;
    for (int i = 0; i < 20; ++i)
        f.addError(QString(1500, QLatin1Char('n')));
    {
        // 16,384 bytes lets state.dat through but not twenty 1,500-character comments, so only the
        // errors write fails.
        FileSizeLimit limit(16384);
        QVERIFY(!f.store.SaveState().isEmpty());
    }
    const std::optional<StateRecord> state = StateRecord::decode(readFile(stateFile()));
    QVERIFY(state);
    // The state with cnt 5 is written, while the errors file keeps the single old comment.
    QCOMPARE(state->cnt, 5);
    QCOMPARE(readFile(errorsFile()), oldErrors);
}

void TestJobStore::deletedDataFolderIsMadeAgain()
{
    StoreFixture f;
    QCOMPARE(f.store.SaveState(), QString());
    // The data folder is deleted while the fixture lives; the next save creates it again.
    QVERIFY(QDir(data()).removeRecursively());
    QCOMPARE(f.store.SaveState(), QString());
    QVERIFY(QFileInfo::exists(stateFile()));
}

void TestJobStore::chartPointWhileRunningSaves()
{
    StoreFixture f;
    f.host.documentTitle = document;
    f.windows.foreground = document;
    f.tracker.aSelectDocumentExecute();
    f.tracker.aStartExecute();
    const int saves = f.host.saves;
    // 59 ticks stay within the first minute: no chart point is added and the host is not asked to
    // save.
    for (int second = 0; second < 59; ++second) {
        clock->advanceSeconds(1);
        f.tracker.Timer1Timer();
    }
    QCOMPARE(f.host.saves, saves);
    // The 60th second completes the minute. The tick appends the second chart point and asks the
    // host to save once.
    clock->advanceSeconds(1);
    f.tracker.Timer1Timer();
    QCOMPARE(f.tracker.series().size(), 2);
    QCOMPARE(f.host.saves, saves + 1);
    // A refresh that is not a running tick appends nothing and saves nothing.
    f.tracker.UpdateInfo(true);
    QCOMPARE(f.host.saves, saves + 1);
}

void TestJobStore::jobAcrossDaysThroughTheFile_data()
{
    QTest::addColumn<bool>("pausedFirst");
    QTest::addColumn<QList<int>>("minutes"); // worked before closing, closed, worked after restarting
    QTest::addColumn<QString>("timeSpent");
    // Running at close: 480 worked minutes plus 120 after the restart give 10 hours, and the 960
    // closed minutes become pause.
    QTest::newRow("closed overnight while running: 8 h + 16 h + 2 h")
        << false << QList<int>{480, 960, 120} << QStringLiteral("10 часов 0 минут");
    // Paused at close: 120 + 60 worked minutes give 3 hours, and the 62 closed hours become pause.
    QTest::newRow("paused and closed over a weekend: 2 h + 62 h + 1 h")
        << true << QList<int>{120, 62 * 60, 60} << QStringLiteral("3 часов 0 минут");
}

void TestJobStore::jobAcrossDaysThroughTheFile()
{
    QFETCH(bool, pausedFirst);
    QFETCH(QList<int>, minutes);
    QFETCH(QString, timeSpent);
    int minute = 0;
    {
        StoreFixture before;
        before.host.documentTitle = document;
        before.windows.foreground = document;
        before.tracker.aSelectDocumentExecute();
        before.tracker.aStartExecute();
        // One tick at the start time, before any minute is worked.
        before.tracker.Timer1Timer();
        workMinutes(before, *clock, minute, minutes.at(0));
        if (pausedFirst)
            before.tracker.aPauseExecute();
        QCOMPARE(before.store.SaveState(), QString());
    }
    // The closed time, passed in seconds as a double.
    clock->advanceSeconds(minutes.at(1) * 60.0);
    StoreFixture f;
    f.windows.foreground = document;
    f.store.LoadState();
    f.tracker.UpdateInfo(true);
    // Loading keeps the worked minutes and turns exactly the closed time into pause in both rows.
    // With pausedFirst, the pause began at the same instant as closing.
    QCOMPARE(f.job().lTimeSec, minutes.at(0) * 60);
    QCOMPARE(f.job().pauseSec, minutes.at(1) * 60);
    f.tracker.aStartExecute();
    workMinutes(f, *clock, minute, minutes.at(2));
    const int worked = minutes.at(0) + minutes.at(2);
    QCOMPARE(f.job().lTimeSec, worked * 60);
    QCOMPARE(f.tracker.labels().lTime, timeSpent);
    // The chart goes on where it stopped: minute after minute, each with its own keystrokes.
    const QList<qint32>& chart = f.tracker.series();
    // There is one point per worked minute after the first. In row one, 600 minutes give 601
    // points, and point m + 1 holds the m % 7 + 1 keys of minute m, because minute counts on
    // across the restart.
    QCOMPARE(chart.size(), worked + 1);
    for (int m = 0; m < worked; ++m)
        QCOMPARE(chart.at(m + 1), m % 7 + 1);
}

void TestJobStore::recordPausedAFullDayAgo()
{
    // As another writer of the record leaves it: started 25 hours ago, 8 hours worked, paused 17 hours ago.
    const double now = clock->now();
    StateRecord record;
    record.setTitle(document, AnsiCodePage(1252));
    record.docSelected = true;
    record.isPaused = true;
    // Start is 25 hours and pause 17 hours before now, in days as OLE dates hold them. currSec is
    // 8 hours and tekmin is 480, with a 481-point chart: one point per minute plus the first.
    record.startTime = now - 25 / 24.0;
    record.pauseTime = now - 17 / 24.0;
    record.lastActionTime = record.pauseTime;
    record.currSec = 8 * 3600;
    record.tekmin = 480;
    record.chart = QList<qint32>(481, 3);
    QDir().mkpath(data());
    QVERIFY(writeFile(stateFile(), StateRecord::encode(record)));
    StoreFixture f;
    f.windows.foreground = document;
    f.store.LoadState();
    // pauseSec comes from now minus pauseTime: 17 hours.
    QCOMPARE(f.job().pauseSec, 17 * 3600);
    f.tracker.aStartExecute();
    f.tracker.Timer1Timer();
    f.tracker.hookKey(0x41, 0x001E0001);
    clock->advanceSeconds(60);
    f.tracker.Timer1Timer();
    f.tracker.aPauseExecute();
    // One worked minute later: currSec is now minus start, 25 h + 60 s, and pauseSec stays 17 h.
    // lTimeSec is the difference, 8 h + 60 s. tekmin and the chart each gain one, and the chart's
    // last point holds the one keystroke.
    QCOMPARE(f.job().currSec, 25 * 3600 + 60);
    QCOMPARE(f.job().pauseSec, 17 * 3600);
    QCOMPARE(f.job().lTimeSec, 8 * 3600 + 60);
    QCOMPARE(f.job().tekmin, 481);
    QCOMPARE(f.tracker.series().size(), 482);
    QCOMPARE(f.tracker.series().last(), 1);
}

void TestJobStore::stoppedJobReopenedDaysLater_data()
{
    QTest::addColumn<bool>("pausedFirst");
    QTest::newRow("stopped while running") << false;
    QTest::newRow("stopped from a pause") << true;
}

void TestJobStore::stoppedJobReopenedDaysLater()
{
    QFETCH(bool, pausedFirst);
    // Labels at the stop, to compare with those shown after each reload.
    ValueLabels atStop;
    {
        StoreFixture before;
        before.job().language = Language::English;
        before.host.documentTitle = document;
        before.windows.foreground = document;
        before.tracker.aSelectDocumentExecute();
        before.job().planCnt = 12000;
        before.tracker.aStartExecute();
        int minute = 0;
        // 240 worked minutes give 4 hours of work in both rows. The half hour of pause before the
        // stop is not worked time.
        workMinutes(before, *clock, minute, 240);
        if (pausedFirst) {
            before.tracker.aPauseExecute();
            clock->advanceSeconds(1800);
        }
        before.tracker.aStopExecute();
        before.tracker.Timer1Timer();
        atStop = before.tracker.labels();
        // The labels are in English, the job's language set above.
        QCOMPARE(atStop.lTime, QStringLiteral("4 hours 0 minutes"));
        QCOMPARE(atStop.lSpeed, QStringLiteral("3000"));
        // Closed an hour after the stop.
        clock->advanceSeconds(3600);
        before.tracker.Timer1Timer();
        QCOMPARE(before.store.SaveState(), QString());
    }
    // Started a day later, closed, started again the next day: the figures, and so the report, stay the same.
    for (int day = 1; day <= 2; ++day) {
        // Each day a new fixture loads the file saved the day before. The stop keeps every figure
        // fixed however much time passes.
        clock->advanceSeconds(secondsPerDay);
        StoreFixture f;
        f.windows.foreground = document;
        f.store.LoadState();
        f.tracker.UpdateInfo(true);
        f.tracker.Timer1Timer();
        QVERIFY(f.job().isFinished);
        QCOMPARE(f.job().lTimeSec, 4 * 3600);
        QCOMPARE(f.tracker.labels().lTime, atStop.lTime);
        QCOMPARE(f.tracker.labels().lSpeed, atStop.lSpeed);
        QCOMPARE(f.tracker.labels().lCost, atStop.lCost);
        QCOMPARE(f.tracker.labels().lCnt, atStop.lCnt);
        // Ten minutes later the day's run saves, as closing would, before the next day loads the
        // file.
        clock->advanceSeconds(600);
        QCOMPARE(f.store.SaveState(), QString());
    }
}

void TestJobStore::pauseOverDaylightSavingOnLoad_data()
{
    QTest::addColumn<QDateTime>("pausedAt"); // UTC, to be shown in local time
    QTest::addColumn<int>("closedSeconds");
    QTest::addColumn<QTime>("localAtLoad");
    // 01:00 CEST is 23:00 UTC; the clocks go back at 01:00 UTC.
    QTest::newRow("autumn: 4 hours closed, 3 by the wall clock")
        << QDateTime(QDate(2026, 10, 24), QTime(23, 0), Qt::UTC) << 4 * 3600 << QTime(4, 0);
    // 01:00 CET is 00:00 UTC; the clocks go forward at 01:00 UTC.
    QTest::newRow("spring: 2 hours closed, 3 by the wall clock")
        << QDateTime(QDate(2026, 3, 29), QTime(0, 0), Qt::UTC) << 2 * 3600 << QTime(4, 0);
}

void TestJobStore::pauseOverDaylightSavingOnLoad()
{
    QFETCH(QDateTime, pausedAt);
    QFETCH(int, closedSeconds);
    QFETCH(QTime, localAtLoad);
    // Local times below are shown in the central European zone for the whole test.
    const ScopedTimeZone zone(ScopedTimeZone::centralEuropean);
    clock.reset();
    // The clock from init() is replaced by one set to the row's UTC instant, which is 01:00 local
    // in both rows.
    clock = std::make_unique<FakeClock>(pausedAt);
    QCOMPARE(Clock::fromOleDate(clock->now()).time(), QTime(1, 0));
    {
        StoreFixture before;
        before.host.documentTitle = document;
        before.tracker.aSelectDocumentExecute();
        before.tracker.aStartExecute();
        before.tracker.aPauseExecute();
        QCOMPARE(before.store.SaveState(), QString());
    }
    // Real seconds pass, but the wall clock moves a different amount because of the change to or
    // from summer time.
    clock->advanceSeconds(closedSeconds);
    QCOMPARE(Clock::fromOleDate(clock->now()).time(), localAtLoad);
    StoreFixture f;
    f.store.LoadState();
    // pauseSec equals the real seconds, 4 hours in autumn and 2 in spring, not the 3 hours the
    // wall clock shows.
    QCOMPARE(f.job().pauseSec, closedSeconds);
    QCOMPARE(f.job().lTimeSec, 0);
    clock.reset();
}

// Creates a QCoreApplication and runs each private slot as a test.
QTEST_GUILESS_MAIN(TestJobStore)
#include "TestJobStore.moc"
