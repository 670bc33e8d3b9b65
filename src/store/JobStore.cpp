#include "JobStore.h"

#include "AnsiCodePage.h"
#include "AppPaths.h"
#include "Clock.h"
#include "DiagnosticLog.h"
#include "ErrorsFile.h"
#include "JobTime.h"
#include "JobTracker.h"
#include "SafeFile.h"
#include "StateRecord.h"
#include "Tdm.h"

#include <QFile>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {
// Clears the guard however the save ends.
class SaveGuard
{
public:
    explicit SaveGuard(bool& flag)
        : flag(flag)
    {
        flag = true;
    }
    ~SaveGuard() { flag = false; }
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

private:
    bool& flag;
};
} // namespace

JobStore::JobStore(JobTracker& tracker, Tdm& dm, const AnsiCodePage& codePage)
    : tracker(tracker)
    , dm(dm)
    , codePage(codePage)
{
}

void JobStore::trace(const QString& kind, const QString& text, qint64 value) const
{
    if (kind == QLatin1String("enter"))
        DiagnosticLog::enterMethod(text);
    else if (kind == QLatin1String("leave"))
        DiagnosticLog::leaveMethod(text);
    else if (kind == QLatin1String("value"))
        DiagnosticLog::value(text, value);
    else
        DiagnosticLog::error(text);
    if (observer)
        observer(kind, text, value);
}

StateRecord JobStore::currentRecord() const
{
    const JobState& job = tracker.state();
    StateRecord record;
    record.setTitle(tracker.labels().lApplicationName, codePage);
    record.cnt = job.cnt;
    record.prevpress = job.prevpress;
    record.docSelected = job.docSelected;
    record.isFinished = job.isFinished;
    record.isComplete = job.isComplete;
    record.docActive = job.docActive;
    record.planCnt = job.planCnt;
    record.planTime = job.planTime;
    record.currTime = job.currTime;
    record.startTime = job.startTime;
    record.lastActionTime = job.lastActionTime;
    record.pauseSec = job.pauseSec;
    record.currSec = job.currSec;
    record.inactivesec = job.inactivesec;
    record.language = job.language;
    record.mincnt = job.mincnt;
    record.tekmin = job.tekmin;

    // A running job is stored as paused from this moment, so the time the program is not running
    // counts as pause when the job comes back.
    if (job.isPaused) {
        record.isRunning = job.isRunning;
        record.isPaused = true;
        record.pauseTime = job.pauseTime;
    } else if (job.isRunning) {
        record.isRunning = false;
        record.isPaused = true;
        record.pauseTime = Clock::Now();
    } else {
        record.isRunning = false;
        record.isPaused = false;
        // No reader uses it; keeping the field's value makes the file the same for the same job.
        record.pauseTime = job.pauseTime;
    }

    const QList<qint32>& points = tracker.series();
    const qsizetype n = qMin<qsizetype>(points.size(), StateRecord::chartCapacity);
    record.chart.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        record.chart.append(StateRecord::chartValue(static_cast<double>(points.at(i))));
    return record;
}

QString JobStore::SaveState()
{
    JobState& job = tracker.state();
    if (job.inSaveState)
        return QStringLiteral("A save is already in progress");
    SaveGuard guard(job.inSaveState);
    try {
        const QByteArray state = StateRecord::encode(currentRecord());
        const QString folder = AppPaths::GetPath(AppPaths::DataFolder);
        // A state.dat that cannot be written leaves errors.dat as it was too, so the two stay a pair.
        QString error = SafeFile::write(folder + stateFileName(), state);
        if (!error.isEmpty())
            return error;
        if (dm.cdsErrors)
            error = ErrorsFile::save(*dm.cdsErrors, folder + errorsFileName());
        return error;
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

void JobStore::apply(const StateRecord& record)
{
    JobState& job = tracker.state();
    job.isContinue = false;
    const QString title = record.titleText(codePage);
    tracker.labels().lApplicationName = title;
    job.cnt = record.cnt;
    job.prevpress = record.prevpress;
    job.docSelected = record.docSelected;
    // The window itself is not stored: the document is found again by its title.
    job.docWindow = 0;
    job.isRunning = record.isRunning;
    job.isPaused = record.isPaused;
    job.isFinished = record.isFinished;
    job.isComplete = record.isComplete;
    job.docActive = record.docActive;
    job.planCnt = record.planCnt;
    job.planTime = record.planTime;
    job.currTime = record.currTime;
    job.startTime = record.startTime;
    job.pauseTime = record.pauseTime;
    job.lastActionTime = record.lastActionTime;
    job.pauseSec = record.pauseSec;
    job.currSec = record.currSec;
    job.inactivesec = record.inactivesec;
    job.language = record.language;
    job.mincnt = record.mincnt;
    job.tekmin = record.tekmin;
    tracker.setSeries(record.chart);
    Q_EMIT tracker.labelsChanged();
    trace(QStringLiteral("value"), QStringLiteral("currSec"), job.currSec);
    trace(QStringLiteral("value"), QStringLiteral("pauseSec"), job.pauseSec);

    // The working time at the moment of saving (wrapping, as a damaged file may hold anything).
    job.lTimeSec = static_cast<qint32>(static_cast<quint32>(job.currSec) - static_cast<quint32>(job.pauseSec));
    if (job.isPaused) {
        const Clock::Moment now = Clock::moment();
        // The whole time since the pause began, however many days; wrapping arithmetic, as a damaged file
        // must not overflow the sum.
        const qint32 since = JobTime::SpanSec(Clock::instantOf(job.pauseTime), now.instant);
        job.pauseSec = static_cast<qint32>(static_cast<quint32>(job.pauseSec) + static_cast<quint32>(since));
        job.pauseTime = now.local;
        job.isContinue = true;
        trace(QStringLiteral("value"), QStringLiteral("pauseSec"), job.pauseSec);
    }
}

void JobStore::resetJob()
{
    JobState& job = tracker.state();
    job.planCnt = 0;
    job.planTime = 0;
    tracker.labels().lPlanTime = QStringLiteral("-");
    tracker.labels().lPlanEditCnt = QStringLiteral("0");
    job.tekmin = 0;
    job.mincnt = 0;
    tracker.setSeries({0});
    tracker.InitFlags();
    job.startTime = Clock::Now();
}

void JobStore::LoadState()
{
    const QString method = QStringLiteral("LoadState");
    trace(QStringLiteral("enter"), method);
    QString folder;
    try {
        folder = AppPaths::GetPath(AppPaths::DataFolder);
        // The error list comes back on its own: a failure leaves it empty and the job is loaded all the same.
        if (dm.cdsErrors)
            ErrorsFile::load(*dm.cdsErrors, folder + errorsFileName());
    } catch (const std::exception&) {
    }
    try {
        QFile file(folder + stateFileName());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray data = file.read(StateRecord::size);
        const std::optional<StateRecord> loaded = StateRecord::decode(data);
        if (!loaded)
            throw std::runtime_error(file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                                          : std::string("Read beyond end of file"));
        file.close();
        apply(*loaded);
    } catch (const std::exception& failure) {
        trace(QStringLiteral("error"), QStringLiteral("Load state error - ") + QString::fromStdString(failure.what()));
        try {
            resetJob();
        } catch (const std::exception&) {
        }
    }
    trace(QStringLiteral("leave"), method);
}
