#pragma once

#include "WorkbookSheet.h"

#include <QByteArray>
#include <QString>

struct QualityTable;

// Writes the error grid as an Excel 97-2003 workbook: one sheet with the band row holding the document title,
// the caption row and one row per error, every text stored as plain Unicode text (never a formula or markup).
// A quality table, when given, goes on a second sheet with its counts and figures as numbers; the error sheet
// stays the one the workbook opens on.
class WorkbookWriter
{
public:
    // The longest text one cell holds; longer texts are cut.
    static constexpr int maxCellText = 32767;
    // Rows a sheet holds in this format, the band and caption rows included.
    static constexpr int maxRows = 65536;

    // The complete .xls file, or empty bytes and the cause in error.
    static QByteArray build(const WorkbookSheet& sheet, QString* error = nullptr);
    static QByteArray build(const WorkbookSheet& sheet, const QualityTable& quality, QString* error = nullptr);
    // Builds the file and puts it at path in one step, so a failure leaves an earlier file of that name whole.
    // Returns an empty text on success, else the cause.
    static QString write(const QString& path, const WorkbookSheet& sheet);
    static QString write(const QString& path, const WorkbookSheet& sheet, const QualityTable& quality);

    // A text as a cell stores it: line breaks as a single line feed, other control characters except the tab
    // and unpaired surrogates replaced by U+FFFD, cut to maxCellText without splitting a surrogate pair.
    static QString cellText(const QString& text);
    // The sheet name as the format accepts it: at most 31 characters, none of []:*?/\, not empty.
    static QString sheetName(const QString& name);
};
