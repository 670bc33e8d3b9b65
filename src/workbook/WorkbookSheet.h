#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One error as the grid shows it: texts in full, the type and severity already named in the current language.
struct WorkbookRow
{
    QString source;
    QString text;
    QString editText;
    QString type;
    QString severity;
    std::optional<bool> repeat; // empty: the recurrence was never set, written as a blank cell
    QString comment;
};

// What the error grid shows, already in the current language: the band caption, the column captions and
// design widths left to right, one row per error, and the words for the recurrence.
struct WorkbookSheet
{
    static constexpr int columnCount = 7;

    QString title; // the band caption: the document title
    QString sheetName; // at most 31 characters; characters a sheet name cannot hold are replaced
    QStringList captions; // the seven column captions
    QList<int> widths; // the seven design widths, taken as proportions
    QList<WorkbookRow> rows;
    // The recurrence as words in the same language, as the report writes it: readers show a boolean cell
    // as TRUE/FALSE or 1/0, whatever its number format says.
    QString yes = QStringLiteral("Yes");
    QString no = QStringLiteral("No");
};
