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

    static double toOleDate(const QDateTime& local);
    static QDateTime fromOleDate(double date);

private:
    static std::function<double()> source;
};
