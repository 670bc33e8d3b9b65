#pragma once

#include <QDateTime>

#include <functional>

// Every reading of the local clock goes through here, as an OLE date: days since 30 December 1899,
// the time of day as the fraction. Tests replace the source.
class Clock
{
public:
    // One reading: the local date and the same moment as an instant (milliseconds since 1970 UTC). Spans are
    // measured on instants, which do not jump when daylight saving begins or ends.
    struct Moment
    {
        double local = 0;
        qint64 instant = 0;
    };

    static double Now();
    static Moment moment();
    // The instant a local date names in the time zone; of an hour that comes twice, its first pass.
    static qint64 instantOf(double localDate);
    // A source of local dates only: instants are then the local dates read as if they were UTC.
    static void setSource(std::function<double()> source);
    // A source of instants: local dates come from the process's time zone (TZ), as the real clock's do.
    static void setInstantSource(std::function<qint64()> source);
    static void resetSource();

    // Nanoseconds of a clock that stands still while the computer sleeps (CLOCK_MONOTONIC) and of one that
    // goes on (CLOCK_BOOTTIME): what the second gains on the first between two readings was spent asleep.
    static qint64 awakeNs();
    static qint64 bootNs();
    static void setSleepSources(std::function<qint64()> awake, std::function<qint64()> boot);

    // The local time of a moment given in milliseconds since 1970 UTC, as an OLE date; what Now reads.
    static double localOleDate(qint64 utcMs);
    static double toOleDate(const QDateTime& local);
    static QDateTime fromOleDate(double date);

private:
    static std::function<double()> source;
    static std::function<qint64()> instantSource;
    static std::function<qint64()> awakeSource;
    static std::function<qint64()> bootSource;
};
