#pragma once

#include <QString>

// The time helpers of a job. Spans are differences of OLE dates; only the time of day counts, so a
// span of a day or more wraps.
namespace JobTime {

// Whole seconds of the time of day of a date-time (milliseconds rounded first, ties to even).
qint32 TimeToSec(double date);
// "h hours m minutes" / "h часов m минут"; any language other than 0 is English.
QString SecToTime(qint32 sec, qint32 language);
// Hours and minutes of the time of day, in the same two forms.
QString TimeToStr(double date, qint32 language);
// Rounds the revision depth to hundredths: up for finer values, ties of the last step to even.
double RoundUp2(double v);

} // namespace JobTime
