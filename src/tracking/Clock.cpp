#include "Clock.h"

#include <cmath>
#include <ctime>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
const QDate oleEpoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
constexpr qint64 wholeDayMs = 86400000;
constexpr qint64 minuteMs = 60000;
// 1 January 1970 as an OLE date.
constexpr qint64 unixEpochDays = 25569;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The local zone's offset from UTC as looked up in one UTC minute. Zones change their offset only on whole
// minutes, so it holds for that whole minute: the zone is consulted once a minute rather than at every reading
// (each consultation rereads the zone's rules). A change of the zone itself is seen from the next minute on.
struct ZoneOffset
{
    qint64 minute = std::numeric_limits<qint64>::min();
    qint64 offsetMs = 0;
};
thread_local ZoneOffset zoneOffset;
} // namespace

std::function<double()> Clock::source;
std::function<qint64()> Clock::instantSource;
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

namespace {
// A local date taken for UTC: the instants of a clock that knows no time zone.
qint64 zonelessInstant(double date)
{
    const long double ms = (static_cast<long double>(date) - unixEpochDays) * static_cast<long double>(msPerDay);
    if (!std::isfinite(ms) || std::fabs(ms) > 9.0e18L)
        return 0;
    return std::llrintl(ms);
}
} // namespace

double Clock::Now()
{
    return moment().local;
}

Clock::Moment Clock::moment()
{
    if (source) {
        const double local = source();
        return {local, zonelessInstant(local)};
    }
    const qint64 instant = instantSource ? instantSource() : QDateTime::currentMSecsSinceEpoch();
    return {localOleDate(instant), instant};
}

qint64 Clock::instantOf(double localDate)
{
    if (source)
        return zonelessInstant(localDate);
    if (!std::isfinite(localDate) || std::fabs(localDate) > 3.0e6)
        return zonelessInstant(0);
    return fromOleDate(localDate).toMSecsSinceEpoch();
}

double Clock::localOleDate(qint64 utcMs)
{
    const qint64 minute = floorDiv(utcMs, minuteMs);
    if (minute != zoneOffset.minute) {
        zoneOffset.offsetMs = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc() * qint64(1000);
        zoneOffset.minute = minute;
    }
    // As toOleDate computes it from the local date and time: whole days, plus the time of day as the fraction.
    const qint64 local = utcMs + zoneOffset.offsetMs;
    const qint64 days = floorDiv(local, wholeDayMs);
    return static_cast<double>(days + unixEpochDays) + static_cast<double>(local - days * wholeDayMs) / msPerDay;
}

void Clock::setSource(std::function<double()> newSource)
{
    source = std::move(newSource);
    instantSource = nullptr;
}

void Clock::setInstantSource(std::function<qint64()> newSource)
{
    instantSource = std::move(newSource);
    source = nullptr;
}

void Clock::resetSource()
{
    source = nullptr;
    instantSource = nullptr;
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
    double days = std::floor(date);
    qint64 ms = std::llround((date - days) * msPerDay);
    if (ms >= static_cast<qint64>(msPerDay)) {
        days += 1;
        ms -= static_cast<qint64>(msPerDay);
    }
    const QDate day = oleEpoch.addDays(static_cast<qint64>(days));
    // The time of day as the wall clock shows it, also on a day that has 23 or 25 hours.
    const QDateTime local(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
    if (local.isValid())
        return local;
    // A time the clocks skipped (a damaged or foreign date): counted on from midnight.
    return QDateTime(day, QTime(0, 0)).addMSecs(ms);
}
