#include "FakeClock.h"

#include "Clock.h"

#include <cmath>

FakeClock::FakeClock(double start)
    : current(start)
{
    Clock::setSource([this] { return current; });
    Clock::setSleepSources([this] { return awake; }, [this] { return boot; });
}

FakeClock::FakeClock(const QDateTime& start)
    : zoned(true)
    , instant(start.toMSecsSinceEpoch())
{
    Clock::setInstantSource([this] { return instant; });
    Clock::setSleepSources([this] { return awake; }, [this] { return boot; });
}

double FakeClock::now() const
{
    return zoned ? Clock::Now() : current;
}

void FakeClock::set(double date)
{
    if (zoned)
        instant = Clock::instantOf(date);
    else
        current = date;
}

void FakeClock::moveOn(double seconds)
{
    if (zoned)
        instant += std::llround(seconds * 1000);
    else
        current += seconds / 86400.0;
}

void FakeClock::advanceSeconds(double seconds)
{
    moveOn(seconds);
    awake += static_cast<qint64>(seconds * 1e9);
    boot += static_cast<qint64>(seconds * 1e9);
}

void FakeClock::sleepSeconds(double seconds)
{
    moveOn(seconds);
    boot += static_cast<qint64>(seconds * 1e9);
}

FakeClock::~FakeClock()
{
    Clock::resetSource();
}
