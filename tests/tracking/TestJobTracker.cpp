/*
 * Drives JobTracker through a fake clock, host, input hooks and window system, the way the program
 * would. It uses the commands (select document, enter size and time, start, pause, stop), the
 * periodic tick Timer1Timer, and the key and mouse hook callbacks. Each test then reads the job
 * state, the shown labels, the per-minute chart series and what the fake host recorded: saves,
 * clears, balloons and notices. Time moves only when a test advances the fake clock. The
 * foreground check, idle pause, 15-minute warning and time limit act on a tick, so most tests
 * interleave clock steps with ticks.
 */
#include "Clock.h"
#include "FakeClock.h"
#include "FakeInputHooks.h"
#include "FakeJobHost.h"
#include "FakeWindowSystem.h"
#include "JobTime.h"
#include "JobTracker.h"
#include "ScopedTimeZone.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Serves as both the chosen document's title and, by default, the title of the window in front, so
// keys count unless a test changes the foreground.
const QString document = QStringLiteral("Report.docx - Writer");

// Converts minutes to a fraction of a day, the unit of the job's dates: 30 minutes is 1800/86400 ≈
// 0.0208.
double minutes(int m)
{
    return m * 60.0 / 86400.0;
}

// A tracker with fake surroundings; the clock starts at an arbitrary afternoon.
struct Fixture
{
    // Members are built in declaration order. The tracker comes last because it holds the host,
    // hooks and window system it is given, so they must exist first.
    FakeClock clock;
    FakeJobHost host;
    FakeInputHooks hooks;
    FakeWindowSystem windows;
    JobTracker tracker{host, hooks, windows};

    // The day number 46000 with the fraction .5 starts the clock at midday.
    Fixture()
        : Fixture(FakeClock::Zoneless{46000.5})
    {
    }
    // A clock of real instants whose local dates follow the process's time zone.
    explicit Fixture(const QDateTime& start)
        : clock(start)
    {
        // Runs after the clock is set, and wires the fakes before any test step.
        setUp();
    }
    explicit Fixture(FakeClock::Zoneless start)
        : clock(start.date)
    {
        setUp();
    }
    void setUp()
    {
        host.documentTitle = document;
        // Each localize by the host refreshes the labels. The lambda keeps this, so a Fixture must
        // stay where it was built and never be copied or moved.
        host.onLocalize = [this] {
            tracker.UpdateInfo(true);
        };
        windows.foreground = document;
    }
    // Tests write job fields directly to set up a case, and read them to check the result.
    JobState& job() { return tracker.state(); }

    void chooseDocument() { tracker.aSelectDocumentExecute(); }
    void startJob(int limitMinutes = 0)
    {
        // Choosing resets planTime to 0, so the limit is set only after choosing and before
        // starting.
        chooseDocument();
        job().planTime = minutes(limitMinutes);
        tracker.aStartExecute();
    }
    // Moves the clock and runs one tick.
    void tickAfter(double seconds)
    {
        // Advancing first means the tick sees the new time, as a real timer would.
        clock.advanceSeconds(seconds);
        tracker.Timer1Timer();
    }
    void type(int keys)
    {
        // Each call is one ordinary keystroke; the same key values are used throughout the tests.
        for (int i = 0; i < keys; ++i)
            tracker.hookKey(0x41, 0x001E0001);
    }
    // Stretches of minutes, work and pause by turns, work first: a tick a minute, with keystrokes of the worked
    // minute (its number modulo 7, plus one) typed before it.
    void workAndPause(const QList<int>& stretches)
    {
        // Even stretches are work and odd ones pause. For example, {480, 960, 120} works 480
        // minutes, pauses 960 without ticks, then works 120 more.
        for (qsizetype i = 0; i < stretches.size(); ++i) {
            if (i % 2 == 1) {
                tracker.aPauseExecute();
                clock.advanceSeconds(stretches.at(i) * 60.0);
                tracker.aStartExecute();
                continue;
            }
            for (int m = 0; m < stretches.at(i); ++m) {
                // The minute number runs on across pauses, so spansOverDays can check each chart
                // point against keysOfMinute of its minute.
                type(keysOfMinute(workedMinutes++));
                tickAfter(60);
            }
        }
    }
    // The values run 1 to 7 and never 0: minute 0 gives 1, minute 6 gives 7, and minute 7 gives 1
    // again.
    static int keysOfMinute(int minute) { return minute % 7 + 1; }
    int workedMinutes = 0;
};

} // namespace

class TestJobTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initFlagsResetsJob();
    void chooseDocument();
    void cancelledChooserChangesNothing();
    void sizeAndTime();
    void enableRules_data();
    void enableRules();
    void noDocumentLabelFollowsLanguage();
    void freshStartAfterStopKeepsErrors();
    void resumeKeepsCountsAndAddsPause();
    void stopWhilePausedKeepsTimeSpent();
    void pauseSavesAndAnnounces();
    void startWithoutHooksLeavesJobAlone();
    void inputGuard_data();
    void inputGuard();
    void captureKey();
    void mouseIsActivityOnly();
    void foregroundTest();
    void warning_data();
    void warning();
    void timeUp_data();
    void timeUp();
    void idlePause_data();
    void idlePause();
    void timeUpWinsOverIdle();
    void sleepCountsAsPause_data();
    void sleepCountsAsPause();
    void chartPoints();
    void pauseAddsNoChartPoint();
    void noticeOpenIsReused_data();
    void noticeOpenIsReused();
    void idleTicksSaveOnce();
    void closingEndsWaitingTick();
    void updateInfoAfterStop();
    void spansOverDays_data();
    void spansOverDays();
    void clockSetBackCountsNothing();
    void daylightSaving_data();
    void daylightSaving();
    void figuresFrozenOutsideRunning_data();
    void figuresFrozenOutsideRunning();
    void documentWindow_data();
    void documentWindow();
};

// InitFlags resets the job's progress and the chart to the single starting point, keeps the
// planned size, and refreshes the labels to their zero state.
void TestJobTracker::initFlagsResetsJob()
{
    Fixture f;
    f.job().cnt = 7;
    f.job().isRunning = true;
    f.job().isFinished = true;
    f.job().planCnt = 500;
    f.tracker.setSeries({0, 4, 9});
    f.tracker.InitFlags();
    QCOMPARE(f.job().cnt, 0);
    QVERIFY(!f.job().isRunning);
    QVERIFY(f.job().isComplete);
    QVERIFY(!f.job().isFinished);
    QCOMPARE(f.job().planCnt, 500);
    QCOMPARE(f.tracker.series(), QList<qint32>{0});
    QCOMPARE(f.tracker.labels().lTime, QStringLiteral("-"));
    QCOMPARE(f.tracker.labels().lCnt, QStringLiteral("0"));
    QCOMPARE(f.tracker.labels().lSpeed, QStringLiteral("0"));
    QCOMPARE(f.tracker.labels().lCost, QStringLiteral("0"));
}

// Choosing resets the plan and stamps startTime. It clears and localizes once each, with no save.
void TestJobTracker::chooseDocument()
{
    Fixture f;
    f.job().planCnt = 900;
    f.job().planTime = minutes(30);
    f.chooseDocument();
    QVERIFY(f.job().docSelected);
    QVERIFY(!f.job().isContinue);
    QCOMPARE(f.job().planCnt, 0);
    QCOMPARE(f.job().planTime, 0.0);
    QCOMPARE(f.job().startTime, f.clock.now());
    QCOMPARE(f.tracker.labels().lApplicationName, document);
    QCOMPARE(f.host.clears, 1);
    QCOMPARE(f.host.localizes, 1);
    QCOMPARE(f.host.saves, 0);
    QCOMPARE(f.tracker.labels().lPlanEditCnt, QStringLiteral("0"));
}

// After a stop, declining the chooser's confirmation leaves the finished job as it was. The clear
// count stays at the one from the first choice, and nothing is saved.
void TestJobTracker::cancelledChooserChangesNothing()
{
    Fixture f;
    f.startJob();
    f.tracker.aStopExecute();
    f.host.confirm = false;
    const int saves = f.host.saves;
    f.chooseDocument();
    QVERIFY(f.job().isFinished);
    QCOMPARE(f.host.clears, 1);
    QCOMPARE(f.host.saves, saves);
}

void TestJobTracker::sizeAndTime()
{
    Fixture f;
    f.chooseDocument();
    f.host.sizeAnswer = 12000;
    f.host.timeAnswer = minutes(90);
    f.tracker.aEnterSizeExecute();
    f.tracker.aEnterTimeExecute();
    QCOMPARE(f.job().planCnt, 12000);
    QCOMPARE(f.job().planTime, minutes(90));
    // Declining the size prompt keeps the value already entered.
    f.host.confirm = false;
    f.host.sizeAnswer = 1;
    f.tracker.aEnterSizeExecute();
    QCOMPARE(f.job().planCnt, 12000);
    // The labels follow on the next tick.
    f.tracker.Timer1Timer();
    QCOMPARE(f.tracker.labels().lPlanEditCnt, QStringLiteral("12000"));
    // The default language is Russian, and the labels follow on the next tick.
    QCOMPARE(f.tracker.labels().lPlanTime, QStringLiteral("1 часов 30 минут"));
}

// The action order in ActionStates is select, size, time, start, pause, stop, report. Only a
// running job with a limit differs from its limitless row: pause is off there.
void TestJobTracker::enableRules_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<ActionStates>("expected");
    // select, size, time, start, pause, stop, report
    QTest::newRow("no document") << "none" << false << ActionStates{true, false, false, false, false, false, false};
    QTest::newRow("no document, limit") << "none" << true
                                        << ActionStates{true, false, false, false, false, false, false};
    QTest::newRow("ready") << "ready" << false << ActionStates{true, true, true, true, false, false, false};
    QTest::newRow("ready, limit") << "ready" << true << ActionStates{true, true, true, true, false, false, false};
    QTest::newRow("running") << "running" << false << ActionStates{false, false, false, false, true, true, false};
    QTest::newRow("running, limit") << "running" << true
                                    << ActionStates{false, false, false, false, false, true, false};
    QTest::newRow("paused") << "paused" << false << ActionStates{false, false, false, true, false, true, false};
    QTest::newRow("paused, limit") << "paused" << true << ActionStates{false, false, false, true, false, true, false};
    QTest::newRow("stopped") << "stopped" << false << ActionStates{true, true, true, true, false, false, true};
    QTest::newRow("stopped, limit") << "stopped" << true << ActionStates{true, true, true, true, false, false, true};
}

void TestJobTracker::enableRules()
{
    QFETCH(QString, phase);
    QFETCH(bool, timeLimit);
    QFETCH(ActionStates, expected);
    Fixture f;
    if (phase != QLatin1String("none")) {
        f.chooseDocument();
        // Set after choosing, because choosing resets planTime.
        f.job().planTime = timeLimit ? minutes(45) : 0;
    }
    if (phase == QLatin1String("running") || phase == QLatin1String("paused") || phase == QLatin1String("stopped"))
        f.tracker.aStartExecute();
    if (phase == QLatin1String("paused")) {
        // A job with a limit pauses only through the idle rule; the command does the same to the flags.
        f.tracker.aPauseExecute();
    }
    if (phase == QLatin1String("stopped"))
        f.tracker.aStopExecute();
    if (phase == QLatin1String("none"))
        f.job().planTime = timeLimit ? minutes(45) : 0;
    QCOMPARE(f.tracker.ActionManager1Update(true), expected);
}

void TestJobTracker::noDocumentLabelFollowsLanguage()
{
    Fixture f;
    f.tracker.ActionManager1Update(true);
    QCOMPARE(f.tracker.labels().lApplicationName, QStringLiteral("Документ не выбран"));
    f.job().language = Language::English;
    QSignalSpy changed(&f.tracker, &JobTracker::labelsChanged);
    // labelsChanged fires only when a label text actually changes, here when the language switches
    // to English.
    QVERIFY(!f.tracker.ActionManager1Update(false).selectDocument);
    QCOMPARE(f.tracker.labels().lApplicationName, QStringLiteral("Document is not selected"));
    QCOMPARE(changed.count(), 1);
    // Idle passes that change nothing stay quiet.
    f.tracker.ActionManager1Update(true);
    QCOMPARE(changed.count(), 1);
}

// After a stop, start begins a new job: the count and chart are reset and startTime is now. The
// host is not cleared again.
void TestJobTracker::freshStartAfterStopKeepsErrors()
{
    Fixture f;
    f.startJob();
    f.tickAfter(1);
    f.type(30);
    f.tickAfter(70);
    f.tracker.aStopExecute();
    QVERIFY(f.tracker.series().size() > 1);
    f.clock.advanceSeconds(100);
    f.tracker.aStartExecute();
    QCOMPARE(f.job().cnt, 0);
    QCOMPARE(f.tracker.series(), QList<qint32>{0});
    QCOMPARE(f.job().startTime, f.clock.now());
    QCOMPARE(f.host.clears, 1);
    QVERIFY(f.job().isRunning);
    QVERIFY(f.job().isContinue);
    // One tray call for each of the two starts.
    QCOMPARE(f.host.trayCalls, 2);
    QCOMPARE(f.host.balloons.last(), QStringLiteral("Таймер запущен"));
    QCOMPARE(f.host.lastBalloonTitle, QStringLiteral("Scrivlet"));
}

// Timeline: start, a tick at 1 s, 12 keys, a tick at 101 s, a pause, 600 s, then resume. The pause
// adds 600 s while the count and startTime stay. A tick 10 s later gives 101 + 10 = 111 s worked.
void TestJobTracker::resumeKeepsCountsAndAddsPause()
{
    Fixture f;
    f.startJob();
    f.tickAfter(1);
    f.type(12);
    f.tickAfter(100);
    f.tracker.aPauseExecute();
    const double started = f.job().startTime;
    const int savesBefore = f.host.saves;
    f.clock.advanceSeconds(600);
    f.tracker.aStartExecute();
    QCOMPARE(f.job().pauseSec, 600);
    QCOMPARE(f.job().cnt, 12);
    QCOMPARE(f.job().startTime, started);
    QCOMPARE(f.host.saves, savesBefore + 1);
    f.tickAfter(10);
    QCOMPARE(f.job().lTimeSec, 111);
}

// Stopping from a pause keeps the 200 s worked and drops the open pause of 500 s, instead of
// adding it. The hooks are stopped once by the pause and once by the stop.
void TestJobTracker::stopWhilePausedKeepsTimeSpent()
{
    Fixture f;
    f.startJob();
    f.tickAfter(200);
    f.tracker.aPauseExecute();
    f.clock.advanceSeconds(500);
    f.tracker.aStopExecute();
    QCOMPARE(f.job().pauseSec, 0);
    QCOMPARE(f.job().lTimeSec, 200);
    QVERIFY(f.job().isFinished);
    QVERIFY(!f.job().isContinue);
    QCOMPARE(f.hooks.stops, 2);
}

// A manual pause also saves, stamps pauseTime, removes the hooks and shows the automatic-stop
// balloon.
void TestJobTracker::pauseSavesAndAnnounces()
{
    Fixture f;
    f.job().language = Language::English;
    f.startJob();
    const int saves = f.host.saves;
    f.clock.advanceSeconds(42);
    f.tracker.aPauseExecute();
    QVERIFY(f.job().isPaused);
    QVERIFY(!f.job().isRunning);
    QVERIFY(!f.hooks.installed);
    QCOMPARE(f.job().pauseTime, f.clock.now());
    QCOMPARE(f.host.saves, saves + 1);
    QCOMPARE(f.host.balloons.last(), QStringLiteral("The timer has stopped automatically"));
}

// When hooks cannot be installed, start reports the failure once and leaves every flag as it was.
void TestJobTracker::startWithoutHooksLeavesJobAlone()
{
    Fixture f;
    f.chooseDocument();
    f.hooks.available = false;
    f.tracker.aStartExecute();
    QCOMPARE(f.host.hookFailures, 1);
    QVERIFY(!f.job().isRunning);
    QVERIFY(f.job().isComplete);
    QVERIFY(!f.job().isContinue);
    QCOMPARE(f.host.trayCalls, 0);

    // A paused job stays paused with its pause intact, so a later resume counts it once.
    f.hooks.available = true;
    f.tracker.aStartExecute();
    f.tickAfter(30);
    f.tracker.aPauseExecute();
    f.hooks.available = false;
    f.clock.advanceSeconds(100);
    f.tracker.aStartExecute();
    QVERIFY(f.job().isPaused);
    QCOMPARE(f.job().pauseSec, 0);
    f.hooks.available = true;
    f.clock.advanceSeconds(20);
    f.tracker.aStartExecute();
    QCOMPARE(f.job().pauseSec, 120);
}

// Keys, mouse and activity count only while the job runs, has had at least one tick, and has its
// document in front.
void TestJobTracker::inputGuard_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("counted");
    QTest::newRow("document in front, running") << "running" << 5;
    QTest::newRow("another window in front") << "elsewhere" << 0;
    // The document in front is known only after a tick, so keys typed straight after start are not
    // counted.
    QTest::newRow("before the first tick") << "untick" << 0;
    QTest::newRow("paused") << "paused" << 0;
    QTest::newRow("stopped") << "stopped" << 0;
}

void TestJobTracker::inputGuard()
{
    QFETCH(QString, situation);
    QFETCH(int, counted);
    Fixture f;
    f.startJob();
    if (situation == QLatin1String("elsewhere"))
        f.windows.foreground = QStringLiteral("Terminal");
    if (situation != QLatin1String("untick"))
        f.tickAfter(1);
    if (situation == QLatin1String("paused"))
        f.tracker.aPauseExecute();
    if (situation == QLatin1String("stopped"))
        f.tracker.aStopExecute();
    const double lastAction = f.job().lastActionTime;
    f.clock.advanceSeconds(5);
    f.type(5);
    f.tracker.hookMouse();
    f.tracker.activity();
    QCOMPARE(f.job().cnt, counted);
    QCOMPARE(f.job().mincnt, counted);
    // lastActionTime moves exactly in the counted cases, so ignored input also leaves the idle
    // timer alone.
    QCOMPARE(f.job().lastActionTime == lastAction, counted == 0);
}

void TestJobTracker::captureKey()
{
    Fixture f;
    f.startJob();
    f.tickAfter(1);
    const double lastAction = f.job().lastActionTime;
    f.clock.advanceSeconds(3);
    // This key value triggers the host's capture instead of counting. It leaves the count and the
    // idle timer unchanged.
    f.tracker.hookKey(0x45, 0x20120001);
    QCOMPARE(f.host.captures, 1);
    QCOMPARE(f.job().cnt, 0);
    QCOMPARE(f.job().lastActionTime, lastAction);
    // An auto-repeat of the same key counts as an ordinary keystroke.
    f.tracker.hookKey(0x45, 0x60120001);
    QCOMPARE(f.host.captures, 1);
    QCOMPARE(f.job().cnt, 1);
}

void TestJobTracker::mouseIsActivityOnly()
{
    Fixture f;
    f.startJob();
    f.tickAfter(1);
    f.clock.advanceSeconds(2);
    f.tracker.hookMouse();
    QCOMPARE(f.job().lastActionTime, f.clock.now());
    QCOMPARE(f.job().cnt, 0);
    QCOMPARE(f.job().mincnt, 0);
}

// A title differing by a trailing mark or by case, or an empty title, clears docActive here.
void TestJobTracker::foregroundTest()
{
    Fixture f;
    f.chooseDocument();
    f.tracker.Timer1Timer();
    QVERIFY(f.tracker.documentInFront());
    // A changed-document mark in the title makes it another window.
    f.windows.foreground = document + QLatin1Char('*');
    f.tracker.Timer1Timer();
    QVERIFY(!f.job().docActive);
    f.windows.foreground = document.toUpper();
    f.tracker.Timer1Timer();
    QVERIFY(!f.job().docActive);
    f.windows.foreground.clear();
    f.tracker.Timer1Timer();
    QVERIFY(!f.job().docActive);
    // While no job runs the tick still refreshes the count.
    f.job().cnt = 3;
    f.tracker.Timer1Timer();
    QCOMPARE(f.tracker.labels().lCnt, QStringLiteral("3"));
}

void TestJobTracker::warning_data()
{
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<QList<int>>("tickSeconds"); // clock steps between ticks
    QTest::addColumn<int>("warnings");
    // A 20-minute limit is 1200 s, so the warning is due when 900 s remain, after 300 s of work.
    QTest::newRow("exactly 900 left") << 20 << QList<int>{1, 299, 1} << 1;
    // A late tick finds 899 left: it warns all the same, and only once.
    QTest::newRow("901 then 899 left") << 20 << QList<int>{1, 298, 2, 1, 1} << 1;
    QTest::newRow("busy machine: 1000 then 750 left") << 20 << QList<int>{1, 199, 250, 100} << 1;
    // A 15-minute limit leaves exactly 900 s at the first tick, which warns at once.
    QTest::newRow("limit of 15 minutes, first second") << 15 << QList<int>{0, 1} << 1;
    QTest::newRow("limit of 15 minutes, first tick late") << 15 << QList<int>{0, 3, 1} << 1;
    // A 14-minute limit never has 900 s left, and the 702 s of ticks stay under its 840 s, so
    // there is no notice at all.
    QTest::newRow("limit under 15 minutes") << 14 << QList<int>{0, 1, 1, 100, 200, 200, 200} << 0;
}

void TestJobTracker::warning()
{
    QFETCH(int, limitMinutes);
    QFETCH(QList<int>, tickSeconds);
    QFETCH(int, warnings);
    Fixture f;
    f.job().language = Language::English;
    f.startJob(limitMinutes);
    for (int step : tickSeconds) {
        // A key before each tick keeps the idle pause from firing during the long steps.
        f.tracker.hookKey(0x41, 0x1E0001); // stay active
        f.tickAfter(step);
    }
    QCOMPARE(f.host.balloons.count(QStringLiteral("15 minutes left.")), warnings);
    QCOMPARE(f.host.noticesShown, warnings);
    QCOMPARE(f.job().is15Min, warnings > 0);
    if (warnings) {
        QCOMPARE(f.host.noticeWidth, 200);
        QVERIFY(f.host.bringBackCalls > 0);
        QVERIFY(f.job().isRunning);
    }
}

void TestJobTracker::timeUp_data()
{
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<int>("workedSeconds");
    QTest::addColumn<bool>("stops");
    QTest::newRow("one second short") << 20 << 1199 << false;
    QTest::newRow("at the limit") << 20 << 1200 << true;
    QTest::newRow("late tick past the limit") << 20 << 1260 << true;
    QTest::newRow("no limit") << 0 << 86000 << false;
}

void TestJobTracker::timeUp()
{
    QFETCH(int, limitMinutes);
    QFETCH(int, workedSeconds);
    QFETCH(bool, stops);
    Fixture f;
    f.startJob(limitMinutes);
    // Marks the warning as given, so the only notice counted is the time-up one.
    f.job().is15Min = true;
    f.tickAfter(0);
    // Active right before the tick, so no idle pause interferes.
    f.clock.advanceSeconds(workedSeconds - 1);
    f.tracker.hookKey(0x41, 0x1E0001);
    f.tickAfter(1);
    QCOMPARE(f.job().isFinished, stops);
    QCOMPARE(f.job().isRunning, !stops);
    if (stops) {
        QCOMPARE(f.host.balloons.last(), QStringLiteral("Время истекло"));
        QCOMPARE(f.host.noticeText, QStringLiteral("Время истекло"));
        QCOMPARE(f.host.noticeWidth, 250);
        QVERIFY(!f.hooks.installed);
        QCOMPARE(f.host.noticesShown, 1);
    }
}

// The idle limit is 300 s without input: 300 s keeps running, 301 s pauses.
void TestJobTracker::idlePause_data()
{
    QTest::addColumn<int>("idle");
    QTest::addColumn<bool>("pauses");
    QTest::addColumn<QString>("elapsed");
    QTest::newRow("300 idle seconds") << 300 << false << QString();
    // The pause comes at 1 + 100 + 301 = 402 s, 6 minutes 42 seconds, shown as 6 minutes.
    QTest::newRow("301 idle seconds") << 301 << true << QStringLiteral("0 hours 6 minutes");
    // Not wrapped at 24 hours: a computer left for a day finds the job paused.
    QTest::newRow("a day and 10 s") << 86410 << true << QStringLiteral("24 hours 1 minutes");
}

void TestJobTracker::idlePause()
{
    QFETCH(int, idle);
    QFETCH(bool, pauses);
    QFETCH(QString, elapsed);
    Fixture f;
    f.job().language = Language::English;
    f.startJob();
    f.tickAfter(1);
    f.clock.advanceSeconds(100);
    f.tracker.hookKey(0x41, 0x1E0001);
    f.tickAfter(idle);
    QCOMPARE(f.job().isPaused, pauses);
    QCOMPARE(f.job().isRunning, !pauses);
    if (pauses) {
        QCOMPARE(f.host.noticeText, QStringLiteral("Time tracking is on hold. Time elapsed: ") + elapsed);
        QCOMPARE(f.host.noticeWidth, 450);
        QCOMPARE(f.host.lastBalloonTitle, QStringLiteral("Scrivlet"));
        QCOMPARE(f.job().pauseTime, f.clock.now());
        QVERIFY(f.job().isContinue);
        QVERIFY(!f.hooks.installed);
        // The idle seconds count as worked time.
        f.clock.advanceSeconds(60);
        f.tracker.aStartExecute();
        QCOMPARE(f.job().pauseSec, 60);
    }
}

void TestJobTracker::sleepCountsAsPause_data()
{
    QTest::addColumn<int>("asleep");
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<bool>("pauses");
    // A pause rather than a finish, even when the sleep outlasts the 30-minute limit.
    QTest::newRow("a night asleep") << 8 * 3600 << 0 << true;
    QTest::newRow("asleep past the time limit") << 3600 << 30 << true;
    // Four seconds asleep stays under the idle limit, so nothing changes.
    QTest::newRow("a short nap") << 4 << 0 << false;
}

void TestJobTracker::sleepCountsAsPause()
{
    QFETCH(int, asleep);
    QFETCH(int, limitMinutes);
    QFETCH(bool, pauses);
    Fixture f;
    f.job().language = Language::English;
    f.startJob(limitMinutes);
    f.job().is15Min = true;
    f.tickAfter(1);
    f.clock.advanceSeconds(120);
    f.tracker.hookKey(0x41, 0x1E0001);
    const double wentToSleep = f.clock.now();
    f.clock.sleepSeconds(asleep);
    f.tickAfter(1);
    QCOMPARE(f.job().isPaused, pauses);
    QVERIFY(!f.job().isFinished);
    if (!pauses)
        return;
    // The pause began when the computer went to sleep; the work up to then stays work.
    QVERIFY(qAbs(f.job().pauseTime - wentToSleep) * 86400 < 1.5);
    // The expected figures put the pause start one second after the last key at 121 s: 122 s
    // worked, and the pause on resume is asleep + 30 s.
    QCOMPARE(f.job().lTimeSec, 122);
    QCOMPARE(f.host.noticeText, QStringLiteral("Time tracking is on hold. Time elapsed: 0 hours 2 minutes"));
    QVERIFY(!f.hooks.installed);
    QVERIFY(f.host.saves > 0);
    f.tickAfter(30);
    f.tracker.aStartExecute();
    QCOMPARE(f.job().pauseSec, asleep + 30);
    f.tickAfter(1);
    QCOMPARE(f.job().lTimeSec, 123);
}

// A 5-minute limit and one tick at 400 s are both idle and over the limit. The limit is applied,
// the job finishes rather than pausing, and the one notice has the time-up width.
void TestJobTracker::timeUpWinsOverIdle()
{
    Fixture f;
    f.startJob(5);
    f.tickAfter(400);
    QVERIFY(f.job().isFinished);
    QVERIFY(!f.job().isPaused);
    QCOMPARE(f.host.noticesShown, 1);
    QCOMPARE(f.host.noticeWidth, 250);
}

void TestJobTracker::chartPoints()
{
    Fixture f;
    f.startJob();
    f.tickAfter(1);
    f.type(10);
    // Ticks at 1 s and 59 s: the first minute is not complete yet, so the chart still holds only
    // the starting 0.
    f.tickAfter(58);
    QCOMPARE(f.tracker.series(), QList<qint32>{0});
    f.type(5);
    QSignalSpy appended(&f.tracker, &JobTracker::pointAppended);
    f.tickAfter(1);
    QCOMPARE(f.tracker.series(), (QList<qint32>{0, 15}));
    QCOMPARE(appended.count(), 1);
    // The signal carries the minute number, 1, and that minute's keystrokes, 10 + 5 = 15.
    QCOMPARE(appended.first().at(0).toInt(), 1);
    QCOMPARE(appended.first().at(1).toInt(), 15);
    // A gap of several minutes appends one point holding all its keystrokes.
    f.type(40);
    f.tickAfter(200);
    QCOMPARE(f.tracker.series(), (QList<qint32>{0, 15, 40}));
    // At 260 s the minute counter is 260/60 = 4, but the whole gap adds only one point.
    QCOMPARE(f.job().tekmin, 4);
}

// Chart minutes follow worked time, not the clock. 30 s, a 600 s pause and 20 s make 50 s and add
// no point; 10 s more reach a full minute and add the 3 keys.
void TestJobTracker::pauseAddsNoChartPoint()
{
    Fixture f;
    f.startJob();
    f.tickAfter(30);
    f.tracker.aPauseExecute();
    f.clock.advanceSeconds(600);
    f.tracker.aStartExecute();
    f.type(3);
    f.tickAfter(20);
    QCOMPARE(f.tracker.series(), QList<qint32>{0});
    f.tickAfter(10);
    QCOMPARE(f.tracker.series(), (QList<qint32>{0, 3}));
}

void TestJobTracker::noticeOpenIsReused_data()
{
    QTest::addColumn<bool>("timeUp");
    QTest::newRow("time-up while the warning is open") << true;
    QTest::newRow("idle pause while the warning is open") << false;
}

void TestJobTracker::noticeOpenIsReused()
{
    QFETCH(bool, timeUp);
    Fixture f;
    f.job().language = Language::English;
    f.startJob(20);
    // 299 s plus the tick of 1 s leaves exactly 900 s of the 20-minute limit, so this tick opens
    // the warning.
    f.clock.advanceSeconds(299);
    f.tracker.hookKey(0x41, 0x1E0001);
    int nestedSaves = -1;
    // While the warning waits, a later tick reaches the time-up or the idle pause.
    f.host.whileNoticeOpen = [&] {
        const int before = f.host.saves;
        // 900 s more brings 1200 s, the limit; 301 s is over the idle limit.
        f.clock.advanceSeconds(timeUp ? 900 : 301);
        f.tracker.Timer1Timer();
        nestedSaves = f.host.saves - before;
        QCOMPARE(f.host.noticesShown, 1);
        // The open notice is reused for the nested event, with the count unchanged and the width
        // of the new kind.
        QCOMPARE(f.host.noticeWidth, timeUp ? 250 : 450);
    };
    f.tickAfter(1);
    // The nested tick ended at its notice, without the final save.
    QCOMPARE(nestedSaves, timeUp ? 2 : 1);
    QVERIFY(f.job().is15Min);
    // The waiting tick announced it once more with its own dialog.
    QCOMPARE(f.host.noticesShown, 2);
    QCOMPARE(f.job().isFinished, timeUp);
    QCOMPARE(f.job().isPaused, !timeUp);
    if (!timeUp)
        QCOMPARE(f.job().pauseTime, f.clock.now());
}

// Once paused, later ticks do no more saving.
void TestJobTracker::idleTicksSaveOnce()
{
    Fixture f;
    f.startJob();
    f.tickAfter(1);
    const int saves = f.host.saves;
    f.tickAfter(301);
    // The idle pause saves, and the final step saves once more.
    QCOMPARE(f.host.saves, saves + 2);
    f.tickAfter(5);
    QCOMPARE(f.host.saves, saves + 2);
}

void TestJobTracker::closingEndsWaitingTick()
{
    Fixture f;
    f.startJob(20);
    f.clock.advanceSeconds(299);
    f.tracker.hookKey(0x41, 0x1E0001);
    // The program closes (and saves) while the warning waits; the limit passes meanwhile.
    f.host.whileNoticeOpen = [&] {
        // Closing during the waiting warning makes the outer tick end without stopping, saving or
        // another notice, though the limit has passed by then.
        f.tracker.close();
        f.clock.advanceSeconds(1000);
    };
    f.tickAfter(1);
    const int saves = f.host.saves;
    QVERIFY(f.job().isRunning);
    QVERIFY(!f.job().isFinished);
    // After closing, ticks save nothing more.
    f.tickAfter(1);
    QCOMPARE(f.host.saves, saves);
    QCOMPARE(f.host.noticesShown, 1);
}

void TestJobTracker::updateInfoAfterStop()
{
    Fixture f;
    f.job().language = Language::English;
    f.startJob();
    f.job().planCnt = 3600;
    f.tickAfter(0);
    // 36 ticks of 100 s make 3600 s, so a planned 3600 characters gives 3600 per hour.
    for (int i = 0; i < 36; ++i) {
        f.tracker.hookKey(0x41, 0x1E0001);
        f.tickAfter(100);
    }
    QCOMPARE(f.tracker.labels().lSpeed, QStringLiteral("3600"));
    f.tracker.aStopExecute();
    f.clock.advanceSeconds(3600);
    // An hour after the stop, the figures still show the stopped job.
    f.tracker.UpdateInfo(true);
    // After a stop neither the speed nor the time spent follows the clock.
    QCOMPARE(f.tracker.labels().lSpeed, QStringLiteral("3600"));
    QCOMPARE(f.tracker.labels().lTime, QStringLiteral("1 hours 0 minutes"));
    QCOMPARE(f.tracker.trayHint(), QStringLiteral("1 hours 0 minutes was spent on work."));
}

void TestJobTracker::spansOverDays_data()
{
    QTest::addColumn<QList<int>>("stretches"); // minutes of work and pause by turns
    QTest::addColumn<QString>("timeSpent");
    // 480 + 120 minutes is 600 minutes, 10 hours; the 16-hour pause crosses midnight and is not
    // counted.
    QTest::newRow("overnight pause: 8 h + 16 h pause + 2 h")
        << QList<int>{480, 960, 120} << QStringLiteral("10 hours 0 minutes");
    QTest::newRow("weekend: 2 h + 62 h pause + 1 h")
        << QList<int>{120, 62 * 60, 60} << QStringLiteral("3 hours 0 minutes");
    // 3 × 600 minutes is 30 hours; hours are not wrapped at a day.
    QTest::newRow("three days of 10 h") << QList<int>{600, 840, 600, 840, 600} << QStringLiteral("30 hours 0 minutes");
}

void TestJobTracker::spansOverDays()
{
    QFETCH(QList<int>, stretches);
    QFETCH(QString, timeSpent);
    Fixture f;
    f.job().language = Language::English;
    f.startJob();
    f.tickAfter(0);
    f.workAndPause(stretches);
    qint32 worked = 0;
    qint32 paused = 0;
    for (qsizetype i = 0; i < stretches.size(); ++i)
        (i % 2 == 0 ? worked : paused) += stretches.at(i) * 60;
    QVERIFY(f.job().isRunning);
    QCOMPARE(f.job().pauseSec, paused);
    // currSec is the span since start less nothing, while lTimeSec leaves the pauses out.
    QCOMPARE(f.job().currSec, worked + paused);
    QCOMPARE(f.job().lTimeSec, worked);
    QCOMPARE(f.tracker.labels().lTime, timeSpent);
    // One chart point per worked minute, each with that minute's keystrokes, none lost or doubled by a pause.
    const QList<qint32>& chart = f.tracker.series();
    // One point per worked minute plus the starting 0.
    QCOMPARE(chart.size(), worked / 60 + 1);
    QCOMPARE(f.job().tekmin, worked / 60);
    for (int minute = 0; minute < worked / 60; ++minute)
        QCOMPARE(chart.at(minute + 1), Fixture::keysOfMinute(minute));
}

void TestJobTracker::clockSetBackCountsNothing()
{
    Fixture f;
    f.startJob();
    f.tickAfter(0);
    f.workAndPause({10});
    f.tracker.aPauseExecute();
    // The clock is set back an hour during the pause: the pause counts as none, not as minus an hour.
    f.clock.advanceSeconds(-3600);
    f.tracker.aStartExecute();
    QCOMPARE(f.job().pauseSec, 0);
    f.type(1);
    f.tickAfter(1);
    // With the clock now before the start, both figures are 0 rather than negative, and the chart
    // keeps its 10 points plus the start.
    QCOMPARE(f.job().currSec, 0);
    QCOMPARE(f.job().lTimeSec, 0);
    QVERIFY(f.job().isRunning);
    QCOMPARE(f.tracker.series().size(), 11);
}

void TestJobTracker::daylightSaving_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("start"); // local time
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<QList<int>>("stretches");
    QTest::addColumn<int>("worked");
    QTest::addColumn<bool>("stopped");
    const QDate autumn(2026, 10, 25);
    const QDate spring(2026, 3, 29);
    QTest::newRow("autumn: 90 minutes over the hour that comes twice")
        << autumn << QTime(1, 30) << 0 << QList<int>{90} << 5400 << false;
    QTest::newRow("autumn: a pause over the switch")
        << autumn << QTime(1, 30) << 0 << QList<int>{30, 120, 30} << 3600 << false;
    QTest::newRow("spring: 30 minutes over the lost hour, limit 1 h")
        << spring << QTime(1, 45) << 60 << QList<int>{30} << 1800 << false;
    QTest::newRow("spring: the limit runs its whole hour")
        << spring << QTime(1, 45) << 60 << QList<int>{60} << 3600 << true;
}

void TestJobTracker::daylightSaving()
{
    QFETCH(QDate, day);
    QFETCH(QTime, start);
    QFETCH(int, limitMinutes);
    QFETCH(QList<int>, stretches);
    QFETCH(int, worked);
    QFETCH(bool, stopped);
    // The time zone is set for this test only; both days are ones where the zone changes its
    // offset at night.
    const ScopedTimeZone zone(ScopedTimeZone::centralEuropean);
    Fixture f{QDateTime(day, start)};
    f.startJob(limitMinutes);
    f.tickAfter(0);
    // The stored dates stay local dates.
    QCOMPARE(Clock::fromOleDate(f.job().startTime), QDateTime(day, start));
    f.workAndPause(stretches);
    QCOMPARE(f.job().lTimeSec, worked);
    QCOMPARE(f.job().isFinished, stopped);
    // Typing each minute, the reviewer is never taken for idle.
    QCOMPARE(f.job().isPaused, false);
    // A point each worked minute; the tick that stops the job at its limit adds none.
    QCOMPARE(f.tracker.series().size(), worked / 60 + (stopped ? 0 : 1));
}

// Outside running, neither the tick nor UpdateInfo moves the figures.
void TestJobTracker::figuresFrozenOutsideRunning_data()
{
    QTest::addColumn<bool>("pauseFirst");
    QTest::addColumn<bool>("stop");
    QTest::newRow("stopped while running") << false << true;
    QTest::newRow("stopped from a pause") << true << true;
    QTest::newRow("paused") << true << false;
}

void TestJobTracker::figuresFrozenOutsideRunning()
{
    QFETCH(bool, pauseFirst);
    QFETCH(bool, stop);
    Fixture f;
    f.job().language = Language::English;
    f.startJob();
    f.tickAfter(0);
    f.job().planCnt = 12000;
    f.workAndPause({240});
    f.clock.advanceSeconds(30);
    if (pauseFirst) {
        f.tracker.aPauseExecute();
        f.clock.advanceSeconds(3600);
    }
    if (stop)
        f.tracker.aStopExecute();
    // Where the job was left: 4 hours and 30 seconds of work, 12000 characters in that time.
    QCOMPARE(f.job().lTimeSec, 4 * 3600 + 30);
    QCOMPARE(f.job().currSec, 4 * 3600 + 30);
    const ValueLabels left = f.tracker.labels();
    QCOMPARE(left.lTime, QStringLiteral("4 hours 0 minutes"));
    // 12000 * 3600 / 14430 is 2993.8 per hour, shown as 2994.
    QCOMPARE(left.lSpeed, QStringLiteral("2994"));
    for (int day = 1; day <= 2; ++day) {
        f.clock.advanceSeconds(86400);
        f.tracker.Timer1Timer();
        f.tracker.UpdateInfo(true);
        QCOMPARE(f.job().currSec, 4 * 3600 + 30);
        QCOMPARE(f.tracker.labels().lTime, left.lTime);
        QCOMPARE(f.tracker.labels().lSpeed, left.lSpeed);
        QCOMPARE(f.tracker.labels().lCost, left.lCost);
    }
}

// Rows on finding the chosen document window by id or by title. In these rows a known window that
// still exists is matched by its id, whatever its title. Otherwise, for a vanished window or an id
// of 0, the exact title finds the window and its id is adopted.
void TestJobTracker::documentWindow_data()
{
    QTest::addColumn<quint64>("chosen"); // the window the job knows, 0 after a restart
    QTest::addColumn<bool>("chosenExists");
    QTest::addColumn<quint64>("front");
    QTest::addColumn<QString>("frontTitle");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<quint64>("knownAfter");
    const QString marked = QLatin1Char('*') + document;
    QTest::newRow("chosen window, title as chosen") << 7ULL << true << 7ULL << document << true << 7ULL;
    QTest::newRow("chosen window gains *") << 7ULL << true << 7ULL << marked << true << 7ULL;
    QTest::newRow("chosen window, title quite changed") << 7ULL << true << 7ULL << QStringLiteral("x") << true << 7ULL;
    // The known window still exists, so a different window with the same title does not count.
    QTest::newRow("another window with the same title") << 7ULL << true << 9ULL << document << false << 7ULL;
    QTest::newRow("closed and reopened: found by its title") << 7ULL << false << 9ULL << document << true << 9ULL;
    // A marked title does not match the title search, so the old id is kept and the keys are not
    // counted.
    QTest::newRow("closed and reopened, title marked") << 7ULL << false << 9ULL << marked << false << 7ULL;
    QTest::newRow("after a restart: found by its title") << 0ULL << false << 9ULL << document << true << 9ULL;
    QTest::newRow("after a restart, title marked") << 0ULL << false << 9ULL << marked << false << 0ULL;
}

void TestJobTracker::documentWindow()
{
    QFETCH(quint64, chosen);
    QFETCH(bool, chosenExists);
    QFETCH(quint64, front);
    QFETCH(QString, frontTitle);
    QFETCH(bool, counted);
    QFETCH(quint64, knownAfter);
    Fixture f;
    f.host.documentWindow = chosen;
    if (chosenExists)
        f.windows.existing = {chosen};
    f.windows.foregroundId = front;
    f.windows.foreground = frontTitle;
    f.startJob();
    f.tickAfter(1);
    f.type(5);
    QCOMPARE(f.job().cnt, counted ? 5 : 0);
    QCOMPARE(f.job().docWindow, knownAfter);
    // The title shown (and so reported and stored) stays the chosen one.
    QCOMPARE(f.tracker.labels().lApplicationName, document);
    if (!counted)
        return;
    // The title goes back and forth while the reviewer types: every key counts.
    f.windows.existing = {front};
    for (const QString& title : {QLatin1Char('*') + document, document, QLatin1Char('*') + document}) {
        f.windows.foreground = title;
        f.tickAfter(1);
        f.type(5);
    }
    QCOMPARE(f.job().cnt, 20);
}

QTEST_GUILESS_MAIN(TestJobTracker)
#include "TestJobTracker.moc"
