/*
 * Turns a report template, a source of named values and two pictures into a finished
 * ReportDocument whose every position is in millimetres. layOut lays the page header and footer
 * once, then sends the header band, one data band per row and the summary band through a local
 * flow routine. That routine places each band at a running cursor, starts a new page, or cuts the
 * band with splitOff. layBand builds each object's item, with textItem measuring and wrapping text
 * at 96 dpi, then applies the shift and growth rules. editorsReport assembles the template, values
 * and logo from a snapshot and then calls layOut.
 */
#include "ReportLayout.h"

#include "ReportLogo.h"
#include "ReportValues.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace {
// The inner margins of a text box, in pixels at 96 dpi.
constexpr qreal gapX = 2;
constexpr qreal gapY = 1;
// Positions are compared in millimetres with this tolerance, so that rounding from the
// pixel-to-millimetre conversions cannot tip a comparison either way.
constexpr qreal epsilon = 0.001;
// Below this much room a row taller than a page starts on a fresh page rather than as a sliver.
constexpr qreal minimumSplit = 10;

// Converts 96-dpi pixels to millimetres; for example, 13 px is 13 / 3.7795 ≈ 3.44 mm.
qreal toMm(qreal pixels)
{
    return pixels / ReportLayout::pixelsPerMm;
}

// A copy that owns its data, so later painting on the caller's picture cannot reach the report.
QPicture detached(const QPicture& picture)
{
    QPicture copy;
    if (!picture.isNull())
        copy.setData(picture.data(), picture.size());
    return copy;
}

// The frame, the picture's landing rect and every baseline move together; moving only the rect
// would leave the text or picture behind.
void translate(PlacedItem& item, QPointF by)
{
    item.rect.translate(by);
    item.pictureRect.translate(by);
    for (PlacedLine& line : item.lines)
        line.baseline += by;
}

// Strict overlap with a tolerance: boxes that merely touch at an edge do not overlap, so a growing
// cell does not push the cell beside it.
bool overlapsHorizontally(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() - epsilon && b.left() < a.right() - epsilon;
}
} // namespace

// The chart is detached and the logo deep-copied, so the layout owns its pictures for as long as
// it lives.
ReportLayout::ReportLayout(ReportTemplate report, ValueSource values, Pictures pictures)
    : report(std::move(report))
    , values(std::move(values))
    , pictures{detached(pictures.chart), pictures.logo.copy()}
{
}

QFont ReportLayout::reportFont(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(pointSize * 96.0 / 72.0));
    font.setBold(bold);
    // Unhinted, so a line measures the same on the screen, the printer and in the PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The baselines are returned relative to the band, because the object's top-left is added at the
// end. The wrapped height goes out through neededHeight, and it is zero for empty text so that a
// growing object keeps its design height.
PlacedItem ReportLayout::textItem(const ReportTemplate::Object& object, const QString& text, qreal* neededHeight) const
{
    PlacedItem item;
    item.name = object.name;
    item.rect = object.rect;
    item.framed = object.framed;
    item.centred = object.centred;
    item.font = reportFont(object.pointSize, object.bold);
    item.text = text;

    // Every line break of the stored text (CR, LF or both) breaks the line; nothing else is interpreted.
    QString plain = text;
    if (plain.contains(QLatin1Char('\r')) || plain.contains(QLatin1Char('\n'))) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        plain.replace(lineBreak, QString(QChar::LineSeparator));
    }

    // For example, a 30 mm box is 113.4 px, less 4 px of gaps, which leaves 109.4 px. The floor of
    // 1 keeps a zero-width box laid out.
    const qreal width = std::max<qreal>(object.rect.width() * pixelsPerMm - 2 * gapX, 1);
    QTextLayout layout(plain, item.font);
    QTextOption option;
    // A word longer than the box is broken inside itself rather than running past the frame.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = gapY;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Each line adds its height, including lines that become empty and are skipped below, so
        // blank lines still take room.
        y += line.height();
        QString lineText = plain.mid(line.textStart(), line.textLength());
        // Trailing spaces and the line separator are trimmed from the text that gets drawn; a line
        // left empty is not stored.
        while (!lineText.isEmpty() && (lineText.back() == QChar::LineSeparator || lineText.back().isSpace()))
            lineText.chop(1);
        if (lineText.isEmpty())
            continue;
        // Centring splits the room left over after the line's natural width, e.g. (109.4 − 60) / 2
        // = 24.7 px in from the gap.
        const qreal x = gapX + (object.centred ? (width - line.naturalTextWidth()) / 2 : 0);
        item.lines.append(PlacedLine{QPointF(toMm(x), toMm(line.y() + line.ascent())), lineText});
    }
    layout.endLayout();
    *neededHeight = plain.isEmpty() ? 0 : toMm(y + gapY);
    for (PlacedLine& line : item.lines)
        line.baseline += object.rect.topLeft();
    return item;
}

// Positions stay relative to the band. Each Work entry keeps the object's current top and height,
// which start at the design values and are then changed by growth and shifts.
ReportLayout::BandPart ReportLayout::layBand(const ReportTemplate::Band& band, const ReportRow* row) const
{
    using Growth = ReportTemplate::Growth;
    using Shift = ReportTemplate::Shift;

    struct Work
    {
        const ReportTemplate::Object* object;
        PlacedItem item;
        qreal height;
        qreal top;
    };
    QList<Work> work;
    work.reserve(band.objects.size());
    for (const ReportTemplate::Object& object : band.objects) {
        Work w{&object, PlacedItem(), object.rect.height(), object.rect.top()};
        if (object.content == ReportTemplate::Content::Picture) {
            w.item.name = object.name;
            w.item.rect = object.rect;
            w.item.isPicture = true;
            if (object.picture == ReportTemplate::Picture::Chart)
                w.item.picture = pictures.chart;
            else
                w.item.image = pictures.logo;
            // The natural size is the image's pixel size or the drawing's bounding box, scaled to
            // fit keeping its proportions. For example, 400×100 into 50×20 mm gives 50×12.5 mm. An
            // empty natural size leaves pictureRect empty, and the painter then draws nothing
            // there.
            const QSizeF natural
                = w.item.image.isNull() ? QSizeF(w.item.picture.boundingRect().size()) : QSizeF(w.item.image.size());
            const QSizeF fitted
                = natural.isEmpty() ? QSizeF() : natural.scaled(object.rect.size(), Qt::KeepAspectRatio);
            w.item.pictureRect = QRectF(object.rect.topLeft(), fitted);
        } else {
            QString text;
            // Bands laid out without a row (header, footer, summary) print their fields empty, and
            // a variable with no source or no value prints empty.
            if (object.content == ReportTemplate::Content::Field)
                text = row ? (*row)[object.field] : QString();
            else
                text = values ? values(object.variable).value_or(QString()) : QString();
            qreal needed = 0;
            w.item = textItem(object, text, &needed);
            // The measured height is applied only to growing objects, and only ever to enlarge
            // them.
            if (object.growth != Growth::None)
                w.height = std::max(w.height, needed);
        }
        work.append(std::move(w));
    }

    // Objects above push the ones below them; going top-down lets a push travel down a column.
    QList<int> order(work.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so objects sharing a top keep their template order.
    std::stable_sort(order.begin(), order.end(),
                     [&work](int a, int b) { return work[a].object->rect.top() < work[b].object->rect.top(); });
    int rowStart = 0;
    for (int i = 0; i < order.size(); ++i) {
        Work& below = work[order[i]];
        const QRectF design = below.object->rect;
        // The shift is the largest downward displacement of an earlier object that ends at or
        // above this one's design top and overlaps it horizontally. WithGrowth follows any
        // displacement; the other mode moves only when the moved bottom now crosses this object's
        // design top. For example, with an object above whose design bottom is 20 and which now
        // ends at 26, an object with top 22 moves by 6 either way, while one with top 30 moves by
        // 6 only under WithGrowth.
        if (below.object->shift != Shift::None) {
            qreal shift = 0;
            for (int j = 0; j < i; ++j) {
                const Work& above = work[order[j]];
                const QRectF aboveDesign = above.object->rect;
                if (aboveDesign.bottom() > design.top() + epsilon || !overlapsHorizontally(aboveDesign, design))
                    continue;
                const qreal bottom = above.top + above.height;
                const qreal displacement = bottom - aboveDesign.bottom();
                if (displacement <= epsilon)
                    continue;
                if (below.object->shift == Shift::WithGrowth || bottom > design.top() + epsilon)
                    shift = std::max(shift, displacement);
            }
            below.top = design.top() + shift;
        }
        // A design row is complete once the next object starts lower: its row-height cells end level before
        // they push anything below them, so every cell of the next row moves by the same amount.
        const bool rowEnds = i + 1 == order.size() || work[order[i + 1]].object->rect.top() > design.top() + epsilon;
        if (!rowEnds)
            continue;
        // The row's RowHeight cells are stretched to the lowest of them before any later object
        // computes its shift, so later objects see level bottoms.
        qreal rowBottom = 0;
        for (int k = rowStart; k <= i; ++k) {
            const Work& cell = work[order[k]];
            if (cell.object->growth == Growth::RowHeight)
                rowBottom = std::max(rowBottom, cell.top + cell.height);
        }
        for (int k = rowStart; k <= i; ++k) {
            Work& cell = work[order[k]];
            if (cell.object->growth == Growth::RowHeight)
                cell.height = std::max(cell.height, rowBottom - cell.top);
        }
        rowStart = i + 1;
    }

    BandPart part;
    part.height = band.height;
    // Without growth the part keeps its design height, even if an object now reaches lower.
    if (band.grows) {
        for (const Work& w : work)
            part.height = std::max(part.height, w.top + w.height);
    }
    for (Work& w : work) {
        // This runs after the final band height is known, so BandHeight objects end exactly at the
        // band's bottom.
        if (w.object->growth == Growth::BandHeight)
            w.height = std::max(w.height, part.height - w.top);
        // The text lines were placed at the design top, so the item moves by the shift before its
        // frame takes the grown height.
        const qreal dy = w.top - w.object->rect.top();
        translate(w.item, QPointF(0, dy));
        w.item.rect.setHeight(w.height);
        part.items.append(std::move(w.item));
    }
    return part;
}

// Returns the top `height` of the part and leaves the remainder in `part`, with positions measured
// from the cut. An item that lies wholly below the cut moves up by the cut, while a picture that
// straddles it moves to the top of the remainder.
ReportLayout::BandPart ReportLayout::splitOff(BandPart& part, qreal height)
{
    BandPart first;
    first.height = height;
    BandPart rest;
    for (PlacedItem& item : part.items) {
        if (item.rect.bottom() <= height + epsilon) {
            first.items.append(item);
            continue;
        }
        if (item.rect.top() >= height - epsilon || item.isPicture) {
            // Pictures are never cut: one that does not fit continues whole on the next part.
            const qreal up = std::min(height, item.rect.top());
            translate(item, QPointF(0, -up));
            rest.items.append(item);
            continue;
        }
        // A straddling text item is divided by its lines: a line stays above when its descent ends
        // before the cut. The head's frame ends at the cut.
        const QFontMetricsF metrics(item.font);
        const qreal descent = toMm(metrics.descent());
        const qreal ascent = toMm(metrics.ascent());
        PlacedItem head = item;
        head.lines.clear();
        head.rect.setBottom(height);
        PlacedItem tail = item;
        tail.lines.clear();
        for (const PlacedLine& line : item.lines) {
            if (line.baseline.y() + descent <= height + epsilon)
                head.lines.append(line);
            else
                tail.lines.append(line);
        }
        tail.rect.moveTop(0);
        tail.rect.setHeight(item.rect.bottom() - height);
        if (!tail.lines.isEmpty()) {
            // The tail's first line is lifted to sit one gap below the top. For example, a
            // baseline at 52 mm with a 3 mm ascent and a 0.26 mm gap is lifted by 48.74, to 3.26.
            // The frame is then enlarged if the lines need more room.
            const qreal lift = tail.lines.first().baseline.y() - ascent - toMm(gapY);
            for (PlacedLine& line : tail.lines)
                line.baseline.ry() -= lift;
            tail.rect.setHeight(std::max(tail.rect.height(), tail.lines.last().baseline.y() + descent + toMm(gapY)));
        }
        first.items.append(head);
        rest.items.append(tail);
    }
    // The remainder is as tall as its lowest item.
    for (const PlacedItem& item : rest.items)
        rest.height = std::max(rest.height, item.rect.bottom());
    // Cells that reached the bottom of the whole band reach the bottom of its rest, so the frames end level.
    for (PlacedItem& item : rest.items) {
        if (item.framed && item.rect.top() < epsilon)
            item.rect.setBottom(rest.height);
    }
    part = rest;
    return first;
}

ReportDocument ReportLayout::layOut(const QList<ReportRow>& rows) const
{
    using Kind = ReportTemplate::BandKind;
    ReportDocument document;
    // The title comes from the "doc" value and is empty without a value source.
    document.title = values ? values(QStringLiteral("doc")).value_or(QString()) : QString();
    document.pageSize = report.pageSize;
    document.margin = report.margin;

    const BandPart pageHeader = layBand(report.band(Kind::PageHeader), nullptr);
    const BandPart pageFooter = layBand(report.band(Kind::PageFooter), nullptr);
    // The page header and footer are laid out once and copied onto every page; rows flow only
    // between them.
    const qreal contentTop = report.margin + pageHeader.height;
    const qreal contentBottom = report.pageSize.height() - report.margin - pageFooter.height;
    qreal cursor = contentTop;

    // Items are appended to the last page, so a page must exist before the first place.
    const auto place = [&document](const BandPart& part, QPointF at) {
        for (PlacedItem item : part.items) {
            translate(item, at);
            document.pages.last().items.append(std::move(item));
        }
    };
    const auto newPage = [&] {
        document.pages.append(ReportPage());
        place(pageHeader, QPointF(report.margin, report.margin));
        place(pageFooter, QPointF(report.margin, contentBottom));
        cursor = contentTop;
    };
    // As an example, take a page body of 250 mm with 40 mm left on the current page. A 60 mm band
    // fits a page, so it moves to a new page. A 300 mm band is cut: its first 40 mm goes here and
    // the rest continues on the next page. With only 6 mm left, the 300 mm band first moves to a
    // new page.
    const auto flow = [&](BandPart part) {
        for (;;) {
            const qreal space = contentBottom - cursor;
            if (part.height <= space + epsilon) {
                place(part, QPointF(report.margin, cursor));
                cursor += part.height;
                return;
            }
            const bool pageEmpty = cursor <= contentTop + epsilon;
            // On an empty page the band is cut instead of moved again, which keeps the loop from
            // starting new pages forever.
            if (!pageEmpty && (part.height <= contentBottom - contentTop + epsilon || space < minimumSplit)) {
                newPage();
                continue;
            }
            const BandPart whole = part;
            const BandPart first = splitOff(part, space);
            // When no progress was made, placing the band whole and filling the page ends the
            // loop, and the next band then starts a new page.
            if (part.items.isEmpty() || part.height >= whole.height - epsilon) {
                // Nothing could be cut off (a picture taller than the page): print it as it is.
                place(whole, QPointF(report.margin, cursor));
                cursor = contentBottom;
                return;
            }
            place(first, QPointF(report.margin, cursor));
            newPage();
        }
    };

    // The first page is opened before anything is placed.
    newPage();
    flow(layBand(report.band(Kind::Header), nullptr));
    const ReportTemplate::Band& data = report.band(Kind::Data);
    if (rows.isEmpty()) {
        const ReportRow empty;
        flow(layBand(data, &empty));
    }
    for (const ReportRow& row : rows)
        flow(layBand(data, &row));
    // The summary is one band, so it stays whole and moves to a new page only when the room left is too small.
    if (const ReportTemplate::Band* summary = report.findBand(Kind::Summary))
        flow(layBand(*summary, nullptr));
    return document;
}

// The quality band goes just before the page footer band, or at the end when the template has
// none.
ReportDocument ReportLayout::editorsReport(const ReportInput& input, bool withQuality)
{
    ReportTemplate report = ReportTemplate::editorsReport();
    std::optional<QualityTable> quality;
    if (withQuality && input.quality) {
        quality = input.quality;
        const auto footer
            = std::find_if(report.bands.begin(), report.bands.end(), [](const ReportTemplate::Band& band) {
                  return band.kind == ReportTemplate::BandKind::PageFooter;
              });
        report.bands.insert(footer, ReportTemplate::qualitySummary(*quality));
    }
    const ReportValues reportValues(input.figures, std::move(quality));
    // The value lambda holds reportValues by reference; this holds only because the layout is used
    // and discarded within this function.
    ReportLayout layout(
        std::move(report), [&reportValues](const QString& name) { return reportValues.value(name); },
        Pictures{input.chart, ReportLogo::image(input.figures.language)});
    return layout.layOut(input.rows);
}
