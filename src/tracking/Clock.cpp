#include "Clock.h"

#include <cmath>
#include <ctime>
#include <limits>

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
std::function<qint64()> Clock::awakeSource;
std::function<qint64()> Clock::bootSource;

namespace {
qint64 readClock(clockid_t id)
{
    timespec now{};
    if (clock_gettime(id, &now) != 0)
        return 0;
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

qint64 Clock::awakeNs()
{
    return awakeSource ? awakeSource() : readClock(CLOCK_MONOTONIC);
}

qint64 Clock::bootNs()
{
    return bootSource ? bootSource() : readClock(CLOCK_BOOTTIME);
}

void Clock::setSleepSources(std::function<qint64()> awake, std::function<qint64()> boot)
{
    awakeSource = std::move(awake);
    bootSource = std::move(boot);
}

double Clock::Now()
{
    return source ? source() : localOleDate(QDateTime::currentMSecsSinceEpoch());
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
