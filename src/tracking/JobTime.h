#pragma once

#include "Language.h"

#include <QString>

// The time helpers of a job.
namespace JobTime {

// Whole seconds of the time of day of a date-time (milliseconds rounded first, ties to even): for the time
// limit, which is a time of day.
qint32 TimeToSec(double date);
// Whole seconds from one instant (milliseconds) to a later one, however many days lie between; a negative
// span (the clock set back) is 0.
qint32 SpanSec(qint64 fromMs, qint64 toMs);
// "h hours m minutes" / "h часов m минут", hours beyond 24 as they are; any language other than Russian is English.
QString SecToTime(qint32 sec, Language language);
// Hours and minutes of the time of day, in the same two forms.
QString TimeToStr(double date, Language language);
// Rounds the revision depth to hundredths: up for finer values, ties of the last step to even.
double RoundUp2(double v);

} // namespace JobTime
