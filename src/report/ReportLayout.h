#pragma once

#include "ReportInput.h"
#include "ReportPage.h"
#include "ReportTemplate.h"

#include <QFont>
#include <QPicture>

#include <functional>
#include <optional>

// Lays the template out on pages: texts are measured and wrapped, the growth rules applied, and the bands
// placed page by page (page header and footer on every page, the header band once, a row kept whole on one
// page unless it is taller than a page, the summary band once after the last row, kept whole the same way).
// Knows no widget; every result is in millimetres.
class ReportLayout
{
public:
    using ValueSource = std::function<std::optional<QString>(const QString&)>;

    struct Pictures
    {
        QPicture chart;
        QImage logo;
    };

    // The report measures at 96 dpi, as its sizes were drawn.
    static constexpr qreal pixelsPerMm = 96.0 / 25.4;

    ReportLayout(ReportTemplate report, ValueSource values, Pictures pictures);

    // An empty list prints one row of empty cells, so the table's head never stands alone.
    ReportDocument layOut(const QList<ReportRow>& rows) const;

    // The editor's report of a snapshot: the template, its values and the logo of its language, and the quality
    // section after the error table when it is asked for and the snapshot holds one.
    static ReportDocument editorsReport(const ReportInput& input, bool withQuality = true);

    // Arial at the given size, set in whole pixels at 96 dpi (10 pt = 13 px, 8 pt = 11 px).
    static QFont reportFont(qreal pointSize, bool bold);

private:
    struct BandPart
    {
        qreal height = 0;
        QList<PlacedItem> items; // positions relative to the band's top-left corner
    };

    BandPart layBand(const ReportTemplate::Band& band, const ReportRow* row) const;
    PlacedItem textItem(const ReportTemplate::Object& object, const QString& text, qreal* neededHeight) const;
    static BandPart splitOff(BandPart& part, qreal height);

    ReportTemplate report;
    ValueSource values;
    Pictures pictures;
};
