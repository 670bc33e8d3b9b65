#include "FigureTexts.h"

#include "JobTime.h"
#include "SystemTexts.h"

namespace {
const QString notTaken = QStringLiteral("-");

template <typename T, typename Format> QString orDash(const std::optional<T>& value, Format format)
{
    return value ? format(*value) : notTaken;
}
} // namespace

FigureTexts::FigureTexts(Language language, const QString& decimalPoint)
    : language(language)
    , decimalPoint(decimalPoint)
{
}

ValueLabels FigureTexts::labels(const JobFigures& figures) const
{
    const auto number = [](qint32 n) {
        return QString::number(n);
    };
    ValueLabels texts;
    texts.lApplicationName = figures.documentTitle;
    texts.lPlanEditCnt = orDash(figures.plannedSize, number);
    texts.lPlanTime = orDash(figures.timeLimit, [this](double t) { return timeLimit(t); });
    texts.lTime = orDash(figures.timeSpentSec, [this](qint32 sec) { return timeSpent(sec); });
    texts.lCnt = orDash(figures.keystrokes, number);
    texts.lSpeed = orDash(figures.speed, [this](const JobFigures::Speed& s) { return speed(s); });
    texts.lCost = orDash(figures.depth, [this](const JobFigures::Depth& d) { return depth(d); });
    return texts;
}

QString FigureTexts::noDocument() const
{
    return SystemTexts::of(language).noDocument;
}

QString FigureTexts::timeSpent(qint32 sec) const
{
    return JobTime::SecToTime(sec, language);
}

QString FigureTexts::timeLimit(double planTime) const
{
    return JobTime::TimeToStr(planTime, language);
}

QString FigureTexts::speed(const JobFigures::Speed& speed) const
{
    return speed ? QString::number(*speed) : SystemTexts::of(language).notDefined;
}

QString FigureTexts::depth(const JobFigures::Depth& depth) const
{
    if (!depth)
        return SystemTexts::of(language).notDefined;
    QString text = QString::number(*depth, 'g', 15);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QString FigureTexts::trayHint(const QString& timeSpentText) const
{
    return SystemTexts::of(language).trayHint.arg(timeSpentText);
}
