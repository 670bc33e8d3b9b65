#pragma once

#include "JobFigures.h"
#include "Language.h"
#include "ValueLabels.h"

#include <QString>

// The one way the job's figures become text: the value labels, the tray hint, the report and the job list
// all read them from here, so each prints what the window shows.
class FigureTexts
{
public:
    FigureTexts(Language language, const QString& decimalPoint);

    ValueLabels labels(const JobFigures& figures) const;

    QString noDocument() const;
    QString timeSpent(qint32 sec) const;
    QString timeLimit(double planTime) const;
    QString speed(const JobFigures::Speed& speed) const;
    QString depth(const JobFigures::Depth& depth) const;
    QString trayHint(const QString& timeSpentText) const;

private:
    Language language;
    QString decimalPoint;
};
