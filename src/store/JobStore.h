#pragma once

#include <QString>

#include <functional>

class AnsiCodePage;
class JobTracker;
class Tdm;
struct StateRecord;

// Saves the job and the error list to state.dat and errors.dat in the data folder, and restores them
// once at start. Knows no widget: the main window calls it, tests drive it directly.
class JobStore
{
public:
    JobStore(JobTracker& tracker, Tdm& dm, const AnsiCodePage& codePage);

    static QString stateFileName() { return QStringLiteral("state.dat"); }
    static QString errorsFileName() { return QStringLiteral("errors.dat"); }

    // Writes state.dat, then errors.dat, each atomically. Never raises and reports nothing to the user;
    // returns an empty text when both were written, else what stopped it (a nested call stops at once).
    QString SaveState();
    // Restores the error list, then the job; any failure of state.dat leaves a fresh job.
    void LoadState();

    // The record SaveState would write now.
    StateRecord currentRecord() const;
    // Puts a loaded record into the job (the steps after reading the file).
    void apply(const StateRecord& record);

    // The diagnostic records as they are sent, for tests: kind ("enter", "leave", "value", "error"),
    // text or name, value.
    std::function<void(const QString& kind, const QString& text, qint64 value)> observer;

private:
    void resetJob();
    void trace(const QString& kind, const QString& text, qint64 value = 0) const;

    JobTracker& tracker;
    Tdm& dm;
    const AnsiCodePage& codePage;
};
