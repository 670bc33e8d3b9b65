#include "JobFigures.h"

#include "JobTime.h"
#include "SystemTexts.h"

#include <cmath>

namespace JobFigures {

QString notDefinedText(Language language)
{
    return SystemTexts::of(language).notDefined;
}

QString revisionSpeedText(qint32 planCnt, qint32 currSec, Language language)
{
    const double hours = static_cast<double>(static_cast<long double>(currSec) / 3600.0L);
    if (planCnt == 0 || hours == 0)
        return notDefinedText(language);
    const long long speed = std::llrintl(static_cast<long double>(planCnt) / static_cast<long double>(hours));
    return QString::number(speed);
}

QString revisionDepthText(qint32 cnt, qint32 planCnt, Language language, const QString& decimalPoint)
{
    if (planCnt == 0)
        return notDefinedText(language);
    const long double ratio = static_cast<long double>(cnt) / static_cast<long double>(planCnt) * 100.0L;
    const double d = JobTime::RoundUp2(static_cast<double>(ratio));
    if (d > 100)
        return QStringLiteral("100");
    QString text = QString::number(d, 'g', 15);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QString trayHint(const QString& timeText, Language language)
{
    return SystemTexts::of(language).trayHint.arg(timeText);
}

} // namespace JobFigures
