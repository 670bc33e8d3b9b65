#pragma once

#include "Language.h"

#include <QString>

// The two computed figures of a job as the texts the value labels show.
namespace JobFigures {

QString notDefinedText(Language language);
// Planned size per clock hour, rounded to the nearest integer with ties to even.
QString revisionSpeedText(qint32 planCnt, qint32 currSec, Language language);
// Useful keystrokes per planned character in percent, by RoundUp2; "100" above 100.
QString revisionDepthText(qint32 cnt, qint32 planCnt, Language language, const QString& decimalPoint);
// The tray hint for the time-spent text.
QString trayHint(const QString& timeText, Language language);

} // namespace JobFigures
