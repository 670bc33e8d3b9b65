#include "FakeClock.h"

#include "Clock.h"

FakeClock::FakeClock(double start)
    : current(start)
{
    Clock::setSource([this] { return current; });
}

FakeClock::~FakeClock()
{
    Clock::resetSource();
}
