#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One figure under the quality table: its caption, the text shown and, where it is a number, the number.
struct QualityFigure
{
    QString caption;
    QString text;
    std::optional<double> number;
};

// The quality score as a table in one language, ready for a sheet or a page: errors counted by type (rows) and
// severity (columns), each row and column totalled, the weights and points per severity, then the figures.
struct QualityTable
{
    QString title;
    QString cornerCaption;
    QStringList columnCaptions; // the severities, then the total
    QStringList rowCaptions; // the types, then the total
    QList<QList<qint64>> counts; // one row per row caption, one value per column caption
    QString weightCaption;
    QList<qint64> weights; // one per severity column
    QString pointsCaption;
    QList<qint64> points; // one per severity column, then the total
    QList<QualityFigure> figures;
};
