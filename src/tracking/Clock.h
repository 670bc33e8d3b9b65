#pragma once

#include <QDateTime>

#include <functional>

// Every reading of the local clock goes through here, as an OLE date: days since 30 December 1899,
// the time of day as the fraction. Tests replace the source.
class Clock
{
public:
    static double Now();
    static void setSource(std::function<double()> source);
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
    static std::function<qint64()> awakeSource;
    static std::function<qint64()> bootSource;
};
