#include "JobTime.h"

#include "SystemTexts.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
constexpr qint64 msPerDay = 86400000;

// Milliseconds of the time of day; the multiplication runs in extended precision, the rounding is
// the FPU's default, to nearest with ties to even.
qint64 timeOfDayMs(double date)
{
    const long double scaled = static_cast<long double>(date) * static_cast<long double>(msPerDay);
    // Beyond any calendar (a damaged value): no time of day rather than an overflow.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e18L)
        return 0;
    const qint64 ms = std::llrintl(scaled);
    return std::llabs(ms) % msPerDay;
}

// Written three times a tick by the monitor: joined, not formatted through arg().
QString hoursMinutes(qint64 hours, qint64 minutes, Language language)
{
    const SystemTexts& texts = SystemTexts::of(language);
    return QString::number(hours) + texts.hours + QString::number(minutes) + texts.minutes;
}
} // namespace

namespace JobTime {

qint32 TimeToSec(double date)
{
    return static_cast<qint32>(timeOfDayMs(date) / 1000);
}

qint32 SpanSec(qint64 fromMs, qint64 toMs)
{
    // Damaged or far-apart values must not overflow: the difference is taken on unsigned 64 bits.
    if (toMs <= fromMs)
        return 0;
    const quint64 ms = static_cast<quint64>(toMs) - static_cast<quint64>(fromMs);
    return static_cast<qint32>(qMin<quint64>(ms / 1000, std::numeric_limits<qint32>::max()));
}

QString SecToTime(qint32 sec, Language language)
{
    return hoursMinutes(sec / 3600, (sec % 3600) / 60, language);
}

QString TimeToStr(double date, Language language)
{
    const qint64 ms = timeOfDayMs(date);
    return hoursMinutes(ms / 3600000, (ms / 60000) % 60, language);
}

double RoundUp2(double v)
{
    // Two steps in extended precision, each rounded to nearest; then the nearest integer, ties to even.
    long double x = static_cast<long double>(v) * 100.0L;
    x = x + 0.5L;
    const long double n = std::nearbyintl(x);
    return static_cast<double>(n) / 100.0;
}

} // namespace JobTime
