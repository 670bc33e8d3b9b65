#pragma once

#include <QString>

// The two computed figures of a job as the texts the value labels show.
namespace JobFigures {

QString notDefinedText(qint32 language);
// Planned size per clock hour, rounded to the nearest integer with ties to even.
QString revisionSpeedText(qint32 planCnt, qint32 currSec, qint32 language);
// Useful keystrokes per planned character in percent, by RoundUp2; "100" above 100.
QString revisionDepthText(qint32 cnt, qint32 planCnt, qint32 language, const QString& decimalPoint);
// The tray hint for the time-spent text.
QString trayHint(const QString& timeText, qint32 language);

} // namespace JobFigures
