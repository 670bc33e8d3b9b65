#include "JobTracker.h"

#include "Clock.h"
#include "InputHooks.h"
#include "JobFigures.h"
#include "JobHost.h"
#include "JobTime.h"
#include "SystemTexts.h"
#include "WindowSystem.h"

#include <QLocale>

#include <exception>

using JobTime::SpanSec;
using JobTime::TimeToSec;

JobTracker::JobTracker(JobHost& host, InputHooks& hooks, WindowSystem& windows, QObject* parent)
    : QObject(parent)
    , host(host)
    , hooks(hooks)
    , windows(windows)
    , decimalPoint(QLocale::system().decimalPoint())
{
    points.append(0);
}

const ValueLabels& JobTracker::labels() const
{
    if (textsOf != shown || textsLanguage != job.language) {
        texts = figureTexts().labels(shown);
        textsOf = shown;
        textsLanguage = job.language;
    }
    return texts;
}

void JobTracker::clearSeries()
{
    points.clear();
    points.append(0);
    Q_EMIT seriesReset();
}

void JobTracker::setSeries(const QList<qint32>& values)
{
    points = values;
    Q_EMIT seriesReset();
}

void JobTracker::setTrayHint(const QString& text)
{
    if (hint == text)
        return;
    hint = text;
    Q_EMIT trayHintChanged(hint);
}

void JobTracker::close()
{
    closed = true;
}

void JobTracker::InitFlags()
{
    clearSeries();
    job.isRunning = false;
    job.isComplete = true;
    job.isPaused = false;
    job.isFinished = false;
    job.currTime = 0;
    job.currSec = 0;
    job.mincnt = 0;
    job.tekmin = 0;
    job.pauseSec = 0;
    job.inactivesec = 0;
    job.cnt = 0;
    shown.timeSpentSec.reset();
    shown.speed = JobFigures::Speed(0);
    shown.keystrokes = 0;
    shown.depth = JobFigures::Depth(0.0);
    Q_EMIT labelsChanged();
}

double JobTracker::stamp(Clock::Moment& kept, const Clock::Moment& now)
{
    kept = now;
    return now.local;
}

qint64 JobTracker::instantOf(const Clock::Moment& kept, double local)
{
    return kept.local == local ? kept.instant : Clock::instantOf(local);
}

void JobTracker::measure(const Clock::Moment& at)
{
    job.currSec = SpanSec(instantOf(started, job.startTime), at.instant);
    job.lTimeSec = job.currSec - job.pauseSec;
}

void JobTracker::UpdateInfo(bool afterstate)
{
    // Only the running clock moves the figures: a paused or stopped job keeps those it was left with, so its
    // report says the same whenever it is made.
    if (job.isRunning)
        job.currSec = SpanSec(instantOf(started, job.startTime), Clock::moment().instant);
    shown.plannedSize = job.planCnt;
    shown.timeLimit = job.planTime;
    shown.timeSpentSec = job.lTimeSec;
    shown.speed = JobFigures::revisionSpeed(job.planCnt, job.currSec);
    shown.depth = JobFigures::revisionDepth(job.cnt, job.planCnt);
    setTrayHint(figureTexts().trayHint(labels().lTime));
    Q_EMIT labelsChanged();

    if (!afterstate) {
        // A clock set back does not take the chart back to minutes it already has.
        const qint32 minute = qMax(0, job.currSec - job.pauseSec) / 60;
        if (minute > job.tekmin) {
            job.tekmin = minute;
            points.append(job.mincnt);
            Q_EMIT pointAppended(static_cast<int>(points.size() - 1), job.mincnt);
            job.mincnt = 0;
            // Once a minute of working time the job is saved too, so a crash or a lost display costs at
            // most that minute; the file restores the job as paused from this save.
            if (job.isRunning)
                host.saveState();
        }
    }
}

void JobTracker::aSelectDocumentExecute()
{
    QString title;
    quint64 window = 0;
    if (!host.chooseDocument(title, window))
        return;
    if (!host.archiveJob())
        return;
    job.docWindow = window;
    job.isContinue = false;
    job.docSelected = true;
    job.planCnt = 0;
    job.planTime = 0;
    shown.timeLimit.reset();
    shown.plannedSize = 0;
    shown.documentTitle = title;
    job.tekmin = 0;
    job.mincnt = 0;
    clearSeries();
    InitFlags();
    job.startTime = stamp(started, Clock::moment());
    host.clearErrors();
    host.localize();
}

void JobTracker::aEnterSizeExecute()
{
    qint32 size = job.planCnt;
    if (host.enterSize(size))
        job.planCnt = size;
}

void JobTracker::aEnterTimeExecute()
{
    double limit = job.planTime;
    if (host.enterTime(limit))
        job.planTime = limit;
}

void JobTracker::aStartExecute()
{
    // Without hooks nothing could be counted: the job stays as it is rather than seem to run.
    if (!hooks.StartHooks()) {
        host.reportHooksUnavailable();
        return;
    }
    // A fresh start over a stopped job replaces it: it goes to the archive first, or nothing starts.
    if (!job.isPaused && job.isFinished && !host.archiveJob()) {
        hooks.StopHooks();
        return;
    }
    job.isContinue = true;
    const Clock::Moment now = Clock::moment();
    if (!job.isPaused) {
        InitFlags();
        job.startTime = stamp(started, now);
        job.is15Min = false;
    } else {
        job.pauseSec += SpanSec(instantOf(paused, job.pauseTime), now.instant);
        host.saveState();
    }
    job.isPaused = false;
    job.isRunning = true;
    job.isComplete = false;
    job.lastActionTime = stamp(lastAction, now);
    host.sendToTray();
    balloon = QStringLiteral("Scrivlet");
    host.showBalloon(balloon, SystemTexts::of(job.language).timerStarted);
    host.localize();
}

void JobTracker::aPauseExecute()
{
    try {
        hooks.StopHooks();
        const Clock::Moment now = Clock::moment();
        // The figures stay where the pause leaves them.
        if (job.isRunning)
            measure(now);
        job.isContinue = true;
        job.isRunning = false;
        job.isPaused = true;
        job.pauseTime = stamp(paused, now);
        balloon = QStringLiteral("Scrivlet");
        host.showBalloon(balloon, SystemTexts::of(job.language).timerStopped);
        host.localize();
    } catch (const std::exception&) {
    }
    host.saveState();
}

void JobTracker::aStopExecute()
{
    hooks.StopHooks();
    try {
        // The figures stay where the stop leaves them; a paused job keeps those of its pause.
        if (job.isRunning)
            measure(Clock::moment());
        job.isContinue = false;
        job.isRunning = false;
        job.isComplete = true;
        job.isPaused = false;
        job.isFinished = true;
        host.localize();
    } catch (const std::exception&) {
    }
    host.saveState();
}

ActionStates JobTracker::ActionManager1Update(bool selectDocumentEnabled)
{
    ActionStates states;
    if (!job.docSelected) {
        states.selectDocument = selectDocumentEnabled;
        const QString notice = figureTexts().noDocument();
        if (shown.documentTitle != notice) {
            shown.documentTitle = notice;
            Q_EMIT labelsChanged();
        }
        return states;
    }
    if (!job.isRunning) {
        states.start = true;
        states.pause = false;
        states.stop = job.isPaused;
    } else {
        states.start = false;
        states.pause = TimeToSec(job.planTime) == 0;
        states.stop = true;
    }
    states.selectDocument = job.isComplete;
    states.enterSize = job.isComplete;
    states.enterTime = job.isComplete;
    states.report = job.isComplete && job.isFinished;
    return states;
}

void JobTracker::announce(const QString& text)
{
    setTrayHint(text);
    host.showBalloon(balloon, text);
}

void JobTracker::Timer1Timer()
{
    // Any failure ends the tick where it stands; the next one starts afresh.
    if (closed)
        return;
    try {
        runTick();
    } catch (const std::exception&) {
    }
}

void JobTracker::runTick()
{
    job.docActive = isDocument(windows.foregroundWindow());
    shown.keystrokes = job.cnt;
    shown.plannedSize = job.planCnt;
    shown.timeLimit = job.planTime;
    Q_EMIT labelsChanged();
    const qint32 planSec = TimeToSec(job.planTime);
    const qint64 sleptNs = sleptSinceLastTick();
    if (!job.isRunning)
        return;

    const Clock::Moment now = Clock::moment();
    // Time asleep is pause, not work: the pause starts when the computer went to sleep.
    if (sleptNs >= minSleepNs) {
        holdJob({now.local - static_cast<double>(sleptNs) / 86400e9, now.instant - sleptNs / 1000000});
        return;
    }

    measure(now);

    // Any tick within the last fifteen minutes gives the warning: a late tick must not skip it. A limit
    // shorter than fifteen minutes has none.
    const qint32 remaining = planSec - job.lTimeSec;
    if (planSec >= warningSeconds && remaining > 0 && remaining <= warningSeconds && !job.is15Min) {
        const QString text = SystemTexts::of(job.language).fifteenMinutesLeft;
        announce(text);
        host.setNotice(text, warningWidth);
        host.saveState();
        host.bringBack();
        // Given once: the ticks that run while it is open are past fifteen minutes too.
        job.is15Min = true;
        // Not shown when already open (the open one took the text), or closing: the tick ends here.
        if (!host.execNotice() || closed)
            return;
    }

    if (planSec != 0 && job.currSec - job.pauseSec >= planSec) {
        const QString text = SystemTexts::of(job.language).timeIsUp;
        announce(text);
        aStopExecute();
        host.setNotice(text, timeUpWidth);
        host.saveState();
        host.bringBack();
        if (!host.execNotice() || closed)
            return;
    } else if (SpanSec(instantOf(lastAction, job.lastActionTime), Clock::moment().instant) <= idleSeconds) {
        UpdateInfo(false);
    } else if (!holdJob(Clock::moment())) {
        return;
    }

    if (SpanSec(instantOf(lastAction, job.lastActionTime), Clock::moment().instant) > idleSeconds)
        host.saveState();
}

bool JobTracker::isDocument(const WindowSystem::Window& front)
{
    // The chosen window counts whatever its title has become (an editor marks unsaved changes there).
    if (job.docWindow != 0 && front.id == job.docWindow)
        return true;
    if (front.title != labels().lApplicationName)
        return false;
    if (!job.docSelected || front.id == 0)
        return true;
    // The exact title finds the document again: after a restart, or when its window was closed and reopened.
    if (job.docWindow == 0 || !windows.windowExists(job.docWindow)) {
        job.docWindow = front.id;
        return true;
    }
    return false;
}

bool JobTracker::holdJob(const Clock::Moment& pausedAt)
{
    balloon = QStringLiteral("Scrivlet");
    measure(pausedAt);
    const QString text = SystemTexts::of(job.language).onHold.arg(figureTexts().timeSpent(job.currSec - job.pauseSec));
    announce(text);
    job.isRunning = false;
    job.isPaused = true;
    hooks.StopHooks();
    job.pauseTime = stamp(paused, pausedAt);
    host.setNotice(text, idleWidth);
    host.bringBack();
    host.saveState();
    return host.execNotice() && !closed;
}

qint64 JobTracker::sleptSinceLastTick()
{
    const qint64 awake = Clock::awakeNs();
    const qint64 boot = Clock::bootNs();
    const qint64 slept = lastBootNs < 0 ? 0 : (boot - lastBootNs) - (awake - lastAwakeNs);
    lastAwakeNs = awake;
    lastBootNs = boot;
    return slept;
}

bool JobTracker::activityGuard() const
{
    return job.docActive && job.isRunning && !job.isComplete;
}

void JobTracker::hookKey(quint32 wParam, quint32 lParam)
{
    if (!activityGuard())
        return;
    if (wParam == captureKey && lParam == captureFlags) {
        host.captureError();
        return;
    }
    ++job.cnt;
    ++job.mincnt;
    job.lastActionTime = stamp(lastAction, Clock::moment());
}

void JobTracker::hookMouse()
{
    if (activityGuard())
        job.lastActionTime = stamp(lastAction, Clock::moment());
}

void JobTracker::activity()
{
    if (activityGuard())
        job.lastActionTime = stamp(lastAction, Clock::moment());
}
