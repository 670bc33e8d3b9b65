#pragma once

#include "MemTable.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// What one save writes. The interface thread takes it in microseconds: the state record already encoded, the
// chart and the error list as shared copies (Qt's implicit sharing) that only the writer turns into bytes.
struct JobSnapshot
{
    QString folder; // ends in a separator
    QByteArray state;
    double startTime = 0;
    QList<qint32> chart;
    bool hasErrors = false;
    QList<MemTable::Field> fields;
    QList<MemTable::Record> errors;
    // Changes of the list so far; errors.dat is written only when it differs from the last good write.
    quint64 errorsVersion = 0;
};

// Writes the job's files in order: chart.dat (when the chart is longer than state.dat holds), state.dat, then
// errors.dat, each atomically. A failed step ends the save there, so the files never pair across jobs. Saves
// run one at a time on a single thread of its own; a snapshot still waiting is replaced by a newer one.
class SaveWriter : public QObject
{
    Q_OBJECT

public:
    explicit SaveWriter(QObject* parent = nullptr);
    // Finishes what is queued first: nothing submitted is dropped.
    ~SaveWriter() override;

    // Writes on the calling thread once the queued saves are done; empty text on success, else what stopped it.
    QString write(const JobSnapshot& snapshot);
    // Queues the snapshot for the writer thread and returns at once.
    void submit(JobSnapshot snapshot);
    // Returns once nothing is waiting or being written.
    void waitForIdle();
    // The list of this version is on disk as it stands (it was just loaded from there).
    void markErrorsWritten(const QString& folder, quint64 version);
    // How many times errors.dat was written.
    int errorsWrites() const;

Q_SIGNALS:
    // After every save, from the thread that wrote it: an empty text when all was written.
    void finished(const QString& error);

private:
    void run();
    QString writeFiles(const JobSnapshot& snapshot);

    std::mutex queueMutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<JobSnapshot> pending;
    bool busy = false;
    bool stopping = false;
    std::thread thread;

    // One write at a time, whichever thread asks; guards what is known to be on disk.
    mutable std::mutex writeMutex;
    QString writtenFolder;
    std::optional<quint64> writtenErrors;
    int errorsWriteCount = 0;
};
