#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AnsiCodePage;
class JobTracker;
class SaveWriter;
struct ArchivedJob;
struct QualitySettings;
class Tdm;
struct JobSnapshot;
struct StateRecord;

// Saves the job and the error list to state.dat and errors.dat in the data folder, and restores them
// once at start. Knows no widget: the main window calls it, tests drive it directly.
class JobStore
{
public:
    JobStore(JobTracker& tracker, Tdm& dm, const AnsiCodePage& codePage);
    ~JobStore();

    static QString stateFileName() { return QStringLiteral("state.dat"); }
    static QString errorsFileName() { return QStringLiteral("errors.dat"); }

    // Writes state.dat, then errors.dat (only when the list changed since its last good write), each
    // atomically. Never raises and reports nothing to the user; returns an empty text when all was written,
    // else what stopped it (a nested call stops at once). In the background the snapshot is handed to the
    // writer thread and the result comes through writer().finished.
    QString SaveState();
    // Restores the error list, then the job; any failure of state.dat leaves a fresh job. A file that is
    // there but does not load is first moved aside under a dated name, so no later save replaces it.
    void LoadState();

    // Saves leave the calling thread from now on.
    void setBackground(bool on) { background = on; }
    // Returns once every save asked for is on disk (or has failed).
    void waitForSaves();
    SaveWriter& writer() { return *saver; }
    // What the next save writes, taken now.
    JobSnapshot snapshot() const;
    // Copies the job into the archive of the data folder, after the saves asked for; empty text on success.
    QString archive(const QualitySettings& quality, QString* name = nullptr);
    // The summary the archive keeps of the current job.
    ArchivedJob summary(const QualitySettings& quality) const;
    // Makes the job kept in a folder the current one, as a stopped job; all of it or, on any failure, nothing.
    QString openFrom(const QString& folder);

    // The names the last LoadState moved damaged files to.
    const QStringList& setAside() const { return movedAside; }

    // The record SaveState would write now.
    StateRecord currentRecord() const;
    // Puts a loaded record into the job (the steps after reading the file).
    void apply(const StateRecord& record);

    // The diagnostic records as they are sent, for tests: kind ("enter", "leave", "value", "error"),
    // text or name, value.
    std::function<void(const QString& kind, const QString& text, qint64 value)> observer;

private:
    void resetJob();
    void moveAside(const QString& path);
    void trace(const QString& kind, const QString& text, qint64 value = 0) const;

    JobTracker& tracker;
    Tdm& dm;
    const AnsiCodePage& codePage;
    std::unique_ptr<SaveWriter> saver;
    bool background = false;
    quint64 errorsVersion = 0;
    QStringList movedAside;
};
