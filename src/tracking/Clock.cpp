#include "Clock.h"

#include <cmath>
#include <ctime>

namespace {
const QDate oleEpoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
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
