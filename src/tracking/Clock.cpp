#include "Clock.h"

#include <cmath>
#include <ctime>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
const QDate oleEpoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
} // namespace

std::function<double()> Clock::source;
std::function<qint64()> Clock::awakeSource;
std::function<qint64()> Clock::bootSource;

namespace {
#ifdef Q_OS_WIN
// The interrupt time without the time spent asleep, in 100 ns units.
qint64 readAwakeClock()
{
    ULONGLONG units = 0;
    if (!QueryUnbiasedInterruptTime(&units))
        return 0;
    return static_cast<qint64>(units) * 100;
}

// Milliseconds since the system started, sleep included.
qint64 readBootClock()
{
    return static_cast<qint64>(GetTickCount64()) * 1000000;
}
#else
qint64 readClock(clockid_t id)
{
    timespec now{};
    if (clock_gettime(id, &now) != 0)
        return 0;
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 readAwakeClock()
{
    return readClock(CLOCK_MONOTONIC);
}

qint64 readBootClock()
{
    return readClock(CLOCK_BOOTTIME);
}
#endif
} // namespace

qint64 Clock::awakeNs()
{
    return awakeSource ? awakeSource() : readAwakeClock();
}

qint64 Clock::bootNs()
{
    return bootSource ? bootSource() : readBootClock();
}

void Clock::setSleepSources(std::function<qint64()> awake, std::function<qint64()> boot)
{
    awakeSource = std::move(awake);
    bootSource = std::move(boot);
}

double Clock::Now()
{
    return source ? source() : toOleDate(QDateTime::currentDateTime());
}

void Clock::setSource(std::function<double()> newSource)
{
    source = std::move(newSource);
}

void Clock::resetSource()
{
    source = nullptr;
    awakeSource = nullptr;
    bootSource = nullptr;
}

double Clock::toOleDate(const QDateTime& local)
{
    const double days = static_cast<double>(oleEpoch.daysTo(local.date()));
    return days + local.time().msecsSinceStartOfDay() / msPerDay;
}

QDateTime Clock::fromOleDate(double date)
{
    const double days = std::floor(date);
    const qint64 ms = std::llround((date - days) * msPerDay);
    return QDateTime(oleEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(ms);
}
