#pragma once

#include "ActionStates.h"
#include "Clock.h"
#include "FigureTexts.h"
#include "JobFigures.h"
#include "JobState.h"
#include "ValueLabels.h"
#include "WindowSystem.h"

#include <QList>
#include <QObject>

class InputHooks;
class JobHost;

// The main window's non-visual logic: the job state, its figures and chart, the job commands, the
// once-a-second monitor and the input events. Runs on the UI thread only.
class JobTracker : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 captureKey = 0x45; // E
    static constexpr quint32 captureFlags = 0x20120001; // Alt held, scan code 0x12, first key-down
    static constexpr qint32 warningSeconds = 900;
    static constexpr qint32 idleSeconds = 300;
    static constexpr int warningWidth = 200;
    static constexpr int timeUpWidth = 250;
    static constexpr int idleWidth = 450;
    // A gap this long between the boot clock and the awake clock means the computer slept.
    static constexpr qint64 minSleepNs = 5'000'000'000;

    JobTracker(JobHost& host, InputHooks& hooks, WindowSystem& windows, QObject* parent = nullptr);

    JobState& state() { return job; }
    const JobState& state() const { return job; }
    // The figures as data; labels() gives them as the window shows them.
    const JobFigures& figures() const { return shown; }
    JobFigures& figures() { return shown; }
    const ValueLabels& labels() const;
    FigureTexts figureTexts() const { return FigureTexts(job.language, decimalPoint); }
    // Y of each chart point; X is the index.
    const QList<qint32>& series() const { return points; }
    const QString& trayHint() const { return hint; }
    bool documentInFront() const { return job.docActive; }

    void InitFlags();
    void UpdateInfo(bool afterstate);
    // Replaces the chart, as a restored job does; an empty list leaves it empty.
    void setSeries(const QList<qint32>& values);

    // The job commands.
    void aSelectDocumentExecute();
    void aEnterSizeExecute();
    void aEnterTimeExecute();
    void aStartExecute();
    void aPauseExecute();
    void aStopExecute();
    // The enable rules; the select command keeps the given state while no document is chosen.
    ActionStates ActionManager1Update(bool selectDocumentEnabled);

    // The monitor, once a second.
    void Timer1Timer();
    // The program is closing: no further tick, and a tick waiting on a notice goes no further.
    void close();

    // The hook library's messages.
    void hookKey(quint32 wParam, quint32 lParam);
    void hookMouse();
    void activity();

Q_SIGNALS:
    void labelsChanged();
    void seriesReset();
    void pointAppended(int x, int y);
    void trayHintChanged(const QString& hint);

private:
    bool activityGuard() const;
    void clearSeries();
    void setTrayHint(const QString& text);
    // Balloon with the given text, the tray hint set to it too.
    void announce(const QString& text);
    // Text and width into the notice dialog, then shown; false when the tick must end here.
    void runTick();
    // Pauses the running job as from the given moment, saves it and shows the notice; false when the tick
    // must end there.
    bool holdJob(const Clock::Moment& pausedAt);
    // Whether the foreground window is the chosen document; finds a lost document again by its title.
    bool isDocument(const WindowSystem::Window& front);
    // A local date of the job taken from the clock, its instant kept beside it for the spans.
    static double stamp(Clock::Moment& kept, const Clock::Moment& now);
    // The instant of one of the job's dates: the one kept with it, else (a loaded date) the time zone's.
    static qint64 instantOf(const Clock::Moment& kept, double local);
    // currSec and lTimeSec of the running job at the given moment.
    void measure(const Clock::Moment& at);
    // Nanoseconds the computer slept since the previous tick.
    qint64 sleptSinceLastTick();

    JobHost& host;
    InputHooks& hooks;
    WindowSystem& windows;
    JobState job;
    JobFigures shown;
    // The texts of the figures last asked for, written again only when a figure or the language changed.
    mutable ValueLabels texts;
    mutable std::optional<JobFigures> textsOf;
    mutable Language textsLanguage = Language::Russian;
    QList<qint32> points;
    QString hint = QStringLiteral("Scrivlet");
    QString balloon = QStringLiteral("Korvina translate");
    QString decimalPoint;
    bool closed = false;
    qint64 lastAwakeNs = -1;
    qint64 lastBootNs = -1;
    Clock::Moment started;
    Clock::Moment paused;
    Clock::Moment lastAction;
};
