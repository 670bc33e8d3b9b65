#include "Clock.h"

#include <cmath>

namespace {
const QDate oleEpoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
} // namespace

std::function<double()> Clock::source;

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
