/*
 * Builds the editor's report layout as plain data, with every position in millimetres from the
 * top-left corner of the owning band. The helpers in the anonymous namespace fill
 * ReportTemplate::Object values for text, column titles, data cells and pictures. editorsReport
 * puts those objects into four fixed bands. qualitySummary lays out a Summary band whose size
 * follows the shape of a QualityTable. band and findBand search the bands list in order, so if two
 * bands share a kind, the first one answers.
 */
#include "ReportTemplate.h"

#include <algorithm>

namespace {
using T = ReportTemplate;

// A text object whose name is its variable, as the generated quality cells are.
T::Object memo(const QString& variable, QRectF rect, qreal pointSize, bool bold, bool centred, T::Growth growth,
               T::Shift shift, bool framed = false)
{
    T::Object object;
    object.name = variable;
    object.rect = rect;
    object.content = T::Content::Variable;
    object.variable = variable;
    object.pointSize = pointSize;
    object.bold = bold;
    object.centred = centred;
    object.framed = framed;
    object.growth = growth;
    object.shift = shift;
    return object;
}

// Gives the object a design name that differs from its variable. The name is assigned after the
// call because the inner overload names the object after its variable.
T::Object memo(const char* name, qreal left, qreal top, qreal width, qreal height, const char* variable,
               qreal pointSize, bool bold, bool centred, T::Growth growth, T::Shift shift, bool framed = false)
{
    T::Object object = memo(QString::fromLatin1(variable), QRectF(left, top, width, height), pointSize, bold, centred,
                            growth, shift, framed);
    object.name = QString::fromLatin1(name);
    return object;
}

// Titles for the error table's columns: each is framed, 8 pt, 5 mm high and placed at 108 mm in
// the header band. They grow with Growth::BandHeight, so every title in the row ends at the band's
// bottom.
T::Object columnTitle(const char* name, qreal left, qreal width, const char* variable)
{
    return memo(name, left, 108, width, 5, variable, 8, false, false, T::Growth::BandHeight, T::Shift::WhenOverlapped,
                true);
}

// A cell bound to a record field, placed at the top of the data band, 5 mm high and framed. It
// grows to the band's height and keeps the default Shift::None.
T::Object cell(const char* name, qreal left, qreal width, ReportField field, qreal pointSize)
{
    T::Object object;
    object.name = QString::fromLatin1(name);
    object.rect = QRectF(left, 0, width, 5);
    object.content = T::Content::Field;
    object.field = field;
    object.pointSize = pointSize;
    object.framed = true;
    object.growth = T::Growth::BandHeight;
    return object;
}

// Growth stays at its default None, so a picture keeps its design size and can only move, as its
// shift allows.
T::Object picture(const char* name, QRectF rect, T::Picture slot, T::Shift shift)
{
    T::Object object;
    object.name = QString::fromLatin1(name);
    object.rect = rect;
    object.content = T::Content::Picture;
    object.picture = slot;
    object.shift = shift;
    return object;
}
} // namespace

// Precondition: the report has a band of this kind. A missing kind reaches Q_UNREACHABLE, and
// reaching it is undefined behaviour in release builds; use findBand when the band may be absent.
const ReportTemplate::Band& ReportTemplate::band(BandKind kind) const
{
    if (const Band* found = findBand(kind))
        return *found;
    Q_UNREACHABLE();
}

const ReportTemplate::Band* ReportTemplate::findBand(BandKind kind) const
{
    // Linear search in band order; the first band of that kind wins.
    for (const Band& candidate : bands) {
        if (candidate.kind == kind)
            return &candidate;
    }
    return nullptr;
}

// A4 (210 × 297) with 10 mm margins leaves a 190 mm band. That is why full-width objects are 190
// wide and why the column widths 34+36+36+21+19+18+26 add up to exactly 190.
ReportTemplate ReportTemplate::editorsReport()
{
    using G = Growth;
    using S = Shift;
    ReportTemplate report;
    report.pageSize = QSizeF(210, 297);
    report.margin = 10;

    // The Band fields are name, kind, design height, whether it grows, and objects. Neither page
    // band grows.
    Band pageHeader{QStringLiteral("PageHeader1"), BandKind::PageHeader, 22, false, {}};
    pageHeader.objects = {picture("Picture2", QRectF(0, 0, 61, 22), Picture::Logo, S::None)};

    Band header{QStringLiteral("Header1"), BandKind::Header, 113, true, {}};
    // Six figure lines, 7 mm apart from 7 to 42. Each is inset 4 mm and 184 wide, leaving 2 mm on
    // the right. Each shifts only when a taller object above overlaps it.
    const auto figure = [](const char* name, qreal top, const char* variable) {
        return memo(name, 4, top, 184, 5, variable, 10, true, false, G::BandHeight, S::WhenOverlapped);
    };
    // The comment line at 49 grows to its text, and the chart at 56 shifts when the comment
    // overlaps it. The errors title moves with the growth above it. The column titles at 108 end
    // at the header's design height of 113.
    header.objects = {
        memo("frxMemoView1", 0, 0, 190, 5, "header", 10, true, true, G::None, S::None),
        figure("Memo16", 7, "doc"),
        figure("Memo7", 14, "textsize"),
        figure("Memo2", 21, "doctime"),
        figure("Memo3", 28, "speed"),
        figure("Memo4", 35, "clicks"),
        figure("Memo5", 42, "estimate"),
        memo("Memo6", 4, 49, 184, 6, "comment", 10, true, false, G::ToText, S::WhenOverlapped),
        picture("Picture1", QRectF(6, 56, 182, 42), Picture::Chart, S::WhenOverlapped),
        memo("Memo13", 0, 101, 190, 5, "ErrorsTitle", 8, true, true, G::None, S::WithGrowth),
        columnTitle("Memo1", 0, 34, "Source"),
        columnTitle("Memo8", 34, 36, "Text"),
        columnTitle("Memo9", 70, 36, "EditText"),
        columnTitle("Memo10", 106, 21, "TypeErr"),
        columnTitle("Memo11", 127, 19, "Severity"),
        columnTitle("Memo15", 146, 18, "Recurrence"),
        columnTitle("Memo12", 164, 26, "Comment"),
    };

    // The left edge and width of each cell must match the column title of the same column in the
    // header, or the grid no longer lines up. Only the recurrence column uses 10 pt.
    Band data{QStringLiteral("MasterData1"), BandKind::Data, 5, true, {}};
    data.objects = {
        cell("frxDBDataset1Source", 0, 34, ReportField::Source, 8),
        cell("frxDBDataset1Text", 34, 36, ReportField::Text, 8),
        cell("frxDBDataset1EditText", 70, 36, ReportField::EditText, 8),
        cell("frxDBDataset1TypeErr", 106, 21, ReportField::TypeErrStr, 8),
        cell("frxDBDataset1Severity", 127, 19, ReportField::SeverityStr, 8),
        cell("frxDBDataset1RepeatStr", 146, 18, ReportField::RepeatStr, 10),
        cell("frxDBDataset1Comment", 164, 26, ReportField::Comment, 8),
    };

    // The footer's single memo fills the 11 mm band and grows to its text.
    Band pageFooter{QStringLiteral("PageFooter1"), BandKind::PageFooter, 11, false, {}};
    pageFooter.objects = {memo("Memo14", 0, 0, 190, 11, "Footer", 10, false, true, G::ToText, S::None)};

    // The bands are listed top to bottom, and findBand relies on that order.
    report.bands = {pageHeader, header, data, pageFooter};
    return report;
}

// Example: with 2 columns, 3 rows and 2 figures, each column is (190 − 48) / 2 = 71 mm wide. Six
// table rows (corner, 3 counts, weight, points) run from 12 to 42. The figures start at 45 and end
// at 55, which becomes the band's height.
ReportTemplate::Band ReportTemplate::qualitySummary(const QualityTable& table)
{
    // Millimetres: a gap after the error table, the title, a table of 5 mm rows whose first column holds the
    // captions, then the figures as caption and value lines.
    constexpr qreal gapAbove = 5;
    constexpr qreal titleTop = gapAbove;
    constexpr qreal tableTop = titleTop + 7;
    constexpr qreal rowHeight = 5;
    // Wide enough for the longest type name on one line, and leaves the severity columns room for theirs.
    constexpr qreal captionWidth = 48;
    constexpr qreal figureGap = 3;
    constexpr qreal figureCaptionLeft = 4;
    constexpr qreal figureCaptionWidth = 80;
    // This matches the 190 mm band of editorsReport.
    const qreal width = 190;

    Band band{QStringLiteral("QualitySummary"), BandKind::Summary, 0, true, {}};
    // Each object added here grows with Growth::RowHeight. Objects of one row share a design top,
    // so the captions and cells of a row end level.
    const auto add
        = [&band](const QString& variable, QRectF rect, qreal pointSize, bool bold, bool centred, bool framed) {
              band.objects.append(
                  memo(variable, rect, pointSize, bold, centred, Growth::RowHeight, Shift::WhenOverlapped, framed));
          };

    add(QStringLiteral("QualityTitle"), QRectF(0, titleTop, width, 5), 8, true, true, false);
    // The title keeps one line; it does not grow as a table row would.
    band.objects.last().growth = Growth::None;

    // With no column captions, one column is still laid out. This avoids a division by zero and
    // yields a single cell per row, named with index 0.
    const qsizetype columns = std::max<qsizetype>(table.columnCaptions.size(), 1);
    const qreal columnWidth = (width - captionWidth) / qreal(columns);
    qreal top = tableTop;
    // One framed row: its caption on the left, then one cell per column, named with the given prefix.
    const auto row = [&](const QString& caption, const QString& cellPrefix, bool centred) {
        // The caption cell's variable is the caption argument itself, for example "QualityRow2".
        add(caption, QRectF(0, top, captionWidth, rowHeight), 8, false, false, true);
        for (qsizetype c = 0; c < columns; ++c)
            add(cellPrefix + QString::number(c), QRectF(captionWidth + c * columnWidth, top, columnWidth, rowHeight), 8,
                false, centred, true);
        // The next row starts directly below this one at design time; growth is resolved later by
        // the row-height rule.
        top += rowHeight;
    };
    row(QStringLiteral("QualityCorner"), QStringLiteral("QualityColumn"), true);
    for (qsizetype r = 0; r < table.rowCaptions.size(); ++r)
        row(QStringLiteral("QualityRow") + QString::number(r), QStringLiteral("QualityCount%1.").arg(r), true);
    row(QStringLiteral("QualityWeightCaption"), QStringLiteral("QualityWeight"), true);
    row(QStringLiteral("QualityPointsCaption"), QStringLiteral("QualityPoints"), true);

    // A 3 mm gap separates the figure lines from the table.
    top += figureGap;
    for (qsizetype i = 0; i < table.figures.size(); ++i) {
        // The caption takes 4–84 mm and the value takes the rest of the 190 mm width. The value is
        // bold, and neither is framed.
        add(QStringLiteral("QualityFigureCaption") + QString::number(i),
            QRectF(figureCaptionLeft, top, figureCaptionWidth, rowHeight), 10, false, false, false);
        add(QStringLiteral("QualityFigure") + QString::number(i),
            QRectF(figureCaptionLeft + figureCaptionWidth, top, width - figureCaptionLeft - figureCaptionWidth,
                   rowHeight),
            10, true, false, false);
        top += rowHeight;
    }
    // The figures keep their distance from the table however much its rows grow.
    for (Object& object : band.objects) {
        // The prefix matches both "QualityFigureCaption<i>" and "QualityFigure<i>", since the
        // first starts with the second.
        if (object.name.startsWith(QLatin1String("QualityFigure")))
            object.shift = Shift::WithGrowth;
    }
    // The band's design height is the bottom of the last line laid out.
    band.height = top;
    return band;
}
