#include "JobStore.h"

#include "AnsiCodePage.h"
#include "AppPaths.h"
#include "ChartTail.h"
#include "Clock.h"
#include "DiagnosticLog.h"
#include "ErrorsFile.h"
#include "JobArchive.h"
#include "JobTime.h"
#include "JobTracker.h"
#include "QualityScore.h"
#include "SaveWriter.h"
#include "StateRecord.h"
#include "Tdm.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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
    , saver(std::make_unique<SaveWriter>())
{
    // Every change of the list counts, so a save knows whether errors.dat must be written again.
    if (MemTable* table = dm.cdsErrors) {
        const auto changed = [this] {
            ++errorsVersion;
        };
        QObject::connect(table, &MemTable::reset, saver.get(), changed);
        QObject::connect(table, &MemTable::inserted, saver.get(), changed);
        QObject::connect(table, &MemTable::removed, saver.get(), changed);
        QObject::connect(table, &MemTable::changed, saver.get(), changed);
    }
}

JobStore::~JobStore() = default;

void JobStore::waitForSaves()
{
    saver->waitForIdle();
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
    record.language = static_cast<qint32>(job.language);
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

    // The first 2049 points; the rest go to chart.dat.
    const QList<qint32>& points = tracker.series();
    const qsizetype n = qMin<qsizetype>(points.size(), StateRecord::chartCapacity);
    record.chart.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        record.chart.append(StateRecord::chartValue(static_cast<double>(points.at(i))));
    return record;
}

JobSnapshot JobStore::snapshot() const
{
    JobSnapshot snapshot;
    snapshot.folder = AppPaths::GetPath(AppPaths::DataFolder);
    snapshot.state = StateRecord::encode(currentRecord());
    snapshot.startTime = tracker.state().startTime;
    snapshot.chart = tracker.series();
    if (dm.cdsErrors) {
        snapshot.hasErrors = true;
        snapshot.fields = dm.cdsErrors->fields();
        snapshot.errors = dm.cdsErrors->records();
        snapshot.errorsVersion = errorsVersion;
    }
    return snapshot;
}

QString JobStore::SaveState()
{
    JobState& job = tracker.state();
    if (job.inSaveState)
        return QStringLiteral("A save is already in progress");
    SaveGuard guard(job.inSaveState);
    try {
        JobSnapshot taken = snapshot();
        if (!background)
            return saver->write(taken);
        saver->submit(std::move(taken));
        return QString();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

ArchivedJob JobStore::summary(const QualitySettings& quality) const
{
    const JobState& job = tracker.state();
    ArchivedJob summary;
    summary.title = tracker.labels().lApplicationName;
    summary.startTime = job.startTime;
    summary.currSec = job.currSec;
    summary.workSec = job.lTimeSec;
    summary.cnt = job.cnt;
    summary.planCnt = job.planCnt;
    if (dm.cdsErrors) {
        const QualityScore score = QualityScore::of(Tdm::records(*dm.cdsErrors), job.planCnt, quality);
        summary.errors = score.errorCount();
        summary.penalty = score.penalty();
        summary.scoreHundredths = score.score().value_or(-1);
    }
    return summary;
}

QString JobStore::archive(const QualitySettings& quality, QString* name)
{
    try {
        // The archive takes the job as it stands, never a save still on its way over it.
        saver->waitForIdle();
        const JobSnapshot taken = snapshot();
        return JobArchive(taken.folder).archive(taken, summary(quality), name);
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

QString JobStore::openFrom(const QString& folder)
{
    auto read = [](const QString& path, QByteArray* data) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        *data = file.readAll();
        return file.error() == QFileDevice::NoError;
    };
    QByteArray bytes;
    if (!read(folder + stateFileName(), &bytes))
        return QStringLiteral("state.dat does not load");
    std::optional<StateRecord> record = StateRecord::decode(bytes);
    if (!record)
        return QStringLiteral("state.dat does not load");
    QList<MemTable::Record> records;
    if (dm.cdsErrors
        && (!read(folder + errorsFileName(), &bytes) || !ErrorsFile::decode(bytes, *dm.cdsErrors, &records)))
        return QStringLiteral("errors.dat does not load");
    if (record->chart.size() == StateRecord::chartCapacity && read(folder + ChartTail::fileName(), &bytes)) {
        if (const std::optional<QList<qint32>> tail = ChartTail::decode(bytes, record->startTime, record->chart))
            record->chart += *tail;
    }
    // Everything read: now the current job changes, as a stopped job whose report and export work.
    const Language language = tracker.state().language;
    apply(*record);
    JobState& job = tracker.state();
    job.language = language;
    job.docSelected = true;
    job.isRunning = false;
    job.isPaused = false;
    job.isComplete = true;
    job.isFinished = true;
    job.isContinue = false;
    // Stopped as it was kept: no pause grows while it lay in the archive.
    job.pauseSec = record->pauseSec;
    job.lTimeSec = static_cast<qint32>(static_cast<quint32>(job.currSec) - static_cast<quint32>(job.pauseSec));
    if (dm.cdsErrors)
        dm.cdsErrors->setRecords(records);
    return QString();
}

void JobStore::moveAside(const QString& path)
{
    // Dated, and never over an earlier one: each damaged file stays until the reviewer removes it.
    const QString base
        = path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(path, target))
        movedAside.append(QFileInfo(target).fileName());
    else
        trace(QStringLiteral("error"), QStringLiteral("Cannot move aside ") + path);
}

void JobStore::apply(const StateRecord& record)
{
    JobState& job = tracker.state();
    job.isContinue = false;
    const QString title = record.titleText(codePage);
    tracker.figures().documentTitle = title;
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
    job.language = static_cast<Language>(record.language);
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
    tracker.figures().timeLimit.reset();
    tracker.figures().plannedSize = 0;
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
    movedAside.clear();
    QString folder;
    try {
        folder = AppPaths::GetPath(AppPaths::DataFolder);
        // The error list comes back on its own: a failure leaves it empty and the job is loaded all the same.
        if (dm.cdsErrors) {
            const QString path = folder + errorsFileName();
            if (ErrorsFile::load(*dm.cdsErrors, path)) {
                if (QFileInfo::exists(path))
                    saver->markErrorsWritten(folder, errorsVersion);
            } else if (QFileInfo::exists(path)) {
                moveAside(path);
            }
        }
    } catch (const std::exception&) {
    }
    const QString statePath = folder + stateFileName();
    try {
        QFile file(statePath);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray data = file.read(StateRecord::size);
        std::optional<StateRecord> loaded = StateRecord::decode(data);
        if (!loaded)
            throw std::runtime_error(file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                                          : std::string("Read beyond end of file"));
        file.close();
        // A full record may go on in chart.dat; a tail that does not continue this chart is kept aside.
        QFile tailFile(folder + ChartTail::fileName());
        if (loaded->chart.size() == StateRecord::chartCapacity && tailFile.open(QIODevice::ReadOnly)) {
            const std::optional<QList<qint32>> tail
                = ChartTail::decode(tailFile.readAll(), loaded->startTime, loaded->chart);
            tailFile.close();
            if (tail)
                loaded->chart += *tail;
            else
                moveAside(tailFile.fileName());
        }
        apply(*loaded);
    } catch (const std::exception& failure) {
        trace(QStringLiteral("error"), QStringLiteral("Load state error - ") + QString::fromStdString(failure.what()));
        // Its chart's tail goes with it: the next save would remove a tail that no record continues.
        if (QFileInfo::exists(statePath)) {
            moveAside(statePath);
            if (QFileInfo::exists(folder + ChartTail::fileName()))
                moveAside(folder + ChartTail::fileName());
        }
        try {
            resetJob();
        } catch (const std::exception&) {
        }
    }
    trace(QStringLiteral("leave"), method);
}
