#pragma once

#include "ErrorRecord.h"
#include "Language.h"
#include "QualitySettings.h"
#include "QualityTable.h"

#include <QList>

#include <optional>

// The quality of a reviewed text as penalty points: every error record weighs by its severity, once whatever
// its recurrence mark, and the sum is scaled to 1,000 characters of the planned size and held to the pass mark.
class QualityScore
{
public:
    // Each record's type and severity are read; a size of 0 or less leaves the score undefined.
    static QualityScore of(const QList<ErrorRecord>& errors, qint32 size, const QualitySettings& settings);

    int errorCount() const { return errors; }
    qint64 penalty() const { return points; }
    // Hundredths of a point per 1,000 characters, rounded up so a shown score never looks better than it is.
    std::optional<qint64> score() const { return hundredths; }
    // Whether the score is at most the pass mark; undefined with the score.
    std::optional<bool> pass() const;
    // Errors of a type and severity, by catalogue id; 0 stands for an id outside its catalogue.
    qint64 count(int type, int severity) const;

    // The main window's line, e.g. "Quality: 7 points, 1.4 per 1,000 characters, pass".
    QString line(Language language, const QString& decimalPoint) const;
    QualityTable table(Language language, const QString& decimalPoint) const;

    // Hundredths as a decimal without trailing zeros: 140 -> "1.4", 100 -> "1".
    static QString hundredthsText(qint64 hundredths, const QString& decimalPoint);
    // "7 points", "1 point"; "7 баллов", "2 балла", "1 балл".
    static QString pointsText(qint64 points, Language language);

private:
    QualitySettings settings;
    qint32 size = 0;
    int errors = 0;
    qint64 points = 0;
    std::optional<qint64> hundredths;
    // [type][severity], index 0 for ids outside the catalogues.
    QList<QList<qint64>> counts;
};
