#pragma once

#include "ReportPage.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Writes a laid-out report to files. Each file goes through the atomic writer; the functions return an
// empty text on success, else what went wrong.
class ReportExport
{
public:
    // A4 portrait with the report's margins, vector text with the fonts embedded.
    static QByteArray pdf(const ReportDocument& document);
    static QString writePdf(const ReportDocument& document, const QString& path);

    // One file per page: the name as given for a one-page report, else numbered "name-1.png", "name-2.png", ...
    static QString writePng(const ReportDocument& document, const QString& path, int dpi = 150);
    static QString writeSvg(const ReportDocument& document, const QString& path);
    static QStringList pagePaths(const QString& path, qsizetype pageCount);

    // The whole page, margins included, on white.
    static QImage pageImage(const ReportDocument& document, qsizetype page, int dpi);
    static QByteArray svg(const ReportDocument& document, qsizetype page);
};
