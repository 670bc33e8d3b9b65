#include "FakeClock.h"

#include "Clock.h"

FakeClock::FakeClock(double start)
    : current(start)
{
    Clock::setSource([this] { return current; });
    Clock::setSleepSources([this] { return awake; }, [this] { return boot; });
}

void FakeClock::advanceSeconds(double seconds)
{
    current += seconds / 86400.0;
    awake += static_cast<qint64>(seconds * 1e9);
    boot += static_cast<qint64>(seconds * 1e9);
}

void FakeClock::sleepSeconds(double seconds)
{
    current += seconds / 86400.0;
    boot += static_cast<qint64>(seconds * 1e9);
}

FakeClock::~FakeClock()
{
    Clock::resetSource();
}
