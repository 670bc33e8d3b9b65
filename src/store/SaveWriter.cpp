#include "SaveWriter.h"

#include "ChartTail.h"
#include "ErrorsFile.h"
#include "JobStore.h"
#include "SafeFile.h"

#include <QFile>

#include <exception>
#include <utility>

SaveWriter::SaveWriter(QObject* parent)
    : QObject(parent)
{
}

SaveWriter::~SaveWriter()
{
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

QString SaveWriter::write(const JobSnapshot& snapshot)
{
    // Whatever was queued is older than this snapshot and must not land after it.
    waitForIdle();
    const QString error = writeFiles(snapshot);
    Q_EMIT finished(error);
    return error;
}

void SaveWriter::submit(JobSnapshot snapshot)
{
    {
        std::lock_guard lock(queueMutex);
        pending = std::move(snapshot);
        if (!thread.joinable())
            thread = std::thread(&SaveWriter::run, this);
    }
    wake.notify_one();
}

void SaveWriter::waitForIdle()
{
    std::unique_lock lock(queueMutex);
    idle.wait(lock, [this] { return !pending && !busy; });
}

void SaveWriter::markErrorsWritten(const QString& folder, quint64 version)
{
    std::lock_guard lock(writeMutex);
    writtenFolder = folder;
    writtenErrors = version;
}

int SaveWriter::errorsWrites() const
{
    std::lock_guard lock(writeMutex);
    return errorsWriteCount;
}

void SaveWriter::run()
{
    std::unique_lock lock(queueMutex);
    for (;;) {
        wake.wait(lock, [this] { return pending || stopping; });
        // What is queued is written before the thread ends.
        if (!pending)
            break;
        JobSnapshot snapshot = std::move(*pending);
        pending.reset();
        busy = true;
        lock.unlock();
        const QString error = writeFiles(snapshot);
        Q_EMIT finished(error);
        lock.lock();
        busy = false;
        idle.notify_all();
    }
}

QString SaveWriter::writeFiles(const JobSnapshot& snapshot)
{
    std::lock_guard lock(writeMutex);
    try {
        const QString chartPath = snapshot.folder + ChartTail::fileName();
        // The tail first: after a kill between the two, state.dat's head still finds its tail, a point longer
        // at most, instead of a tail that is missing.
        const QByteArray tail = ChartTail::encode(snapshot.startTime, snapshot.chart);
        QString error;
        if (!tail.isEmpty()) {
            error = SafeFile::write(chartPath, tail);
            if (!error.isEmpty())
                return error;
        }
        // A state.dat that cannot be written leaves errors.dat as it was too, so the two stay a pair.
        error = SafeFile::write(snapshot.folder + JobStore::stateFileName(), snapshot.state);
        if (!error.isEmpty())
            return error;
        // Only once the record no longer needs it: the tail of an earlier, longer chart.
        if (tail.isEmpty() && QFile::exists(chartPath))
            QFile::remove(chartPath);
        if (!snapshot.hasErrors)
            return QString();
        if (writtenErrors && *writtenErrors == snapshot.errorsVersion && writtenFolder == snapshot.folder)
            return QString();
        error = SafeFile::write(snapshot.folder + JobStore::errorsFileName(),
                                ErrorsFile::encode(snapshot.fields, snapshot.errors));
        ++errorsWriteCount;
        if (!error.isEmpty())
            return error;
        writtenFolder = snapshot.folder;
        writtenErrors = snapshot.errorsVersion;
        return QString();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}
