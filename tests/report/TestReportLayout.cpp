/*
 * Checks ReportLayout's placement of the editor's report on A4 pages in millimetres, without
 * drawing anything. Each test lays out fixture input and inspects the resulting pages of
 * PlacedItem through their names, rectangles, wrapped lines and flags. Helpers regroup the flat
 * item lists: rowsOf collects the seven cells of each printed error row, sectionOf gathers the
 * quality section, and textOf joins an item's lines back into text. Expected positions follow from
 * 10 mm margins, with content between 32 and 276 mm. Sums of wrapped heights are compared with a
 * 1e-6 mm tolerance.
 */
#include "ReportLayout.h"

#include "ReportFixture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>

namespace {
// The allowed difference in millimetres wherever positions come from summed, wrapped heights.
constexpr qreal tolerance = 1e-6;
// A4 with 10 mm margins: the page header takes 22 mm, the page footer 11 mm.
constexpr qreal contentTop = 32;
// contentTop is 10 + 22 and contentBottom is 297 − 10 − 11, the top edge of the footer band. Every
// printed row must lie between the two.
constexpr qreal contentBottom = 276;

// Names of the seven cells of an error row. Their order matches titleNames, as the left edges
// compared in headerMatchesTheDesign show, and ReportField values index Row::cells.
const QStringList cellNames = {
    QStringLiteral("frxDBDataset1Source"),   QStringLiteral("frxDBDataset1Text"),
    QStringLiteral("frxDBDataset1EditText"), QStringLiteral("frxDBDataset1TypeErr"),
    QStringLiteral("frxDBDataset1Severity"), QStringLiteral("frxDBDataset1RepeatStr"),
    QStringLiteral("frxDBDataset1Comment"),
};
// Names of the seven column titles, in the same order as cellNames.
const QStringList titleNames
    = {QStringLiteral("Memo1"),  QStringLiteral("Memo8"),  QStringLiteral("Memo9"), QStringLiteral("Memo10"),
       QStringLiteral("Memo11"), QStringLiteral("Memo15"), QStringLiteral("Memo12")};

// One printed row: its seven cells, in field order.
struct Row
{
    int page;
    QList<PlacedItem> cells;
    // The first cell's rectangle stands for the row; tests check elsewhere that all the cells
    // share its top and height.
    QRectF rect() const { return cells.first().rect; }
};

// Walks each page's items in their stored order and closes a row after every seventh cell. Cells
// left over at the end of a page are dropped, because a fresh Row starts on each page. The helper
// therefore relies on the layout emitting each row's cells together, and a row split over pages
// yields one Row per page.
QList<Row> rowsOf(const ReportDocument& document)
{
    QList<Row> rows;
    for (int p = 0; p < document.pages.size(); ++p) {
        Row row{p, {}};
        for (const PlacedItem& item : document.pages[p].items) {
            if (!cellNames.contains(item.name))
                continue;
            row.cells.append(item);
            if (row.cells.size() == cellNames.size()) {
                rows.append(row);
                row.cells.clear();
            }
        }
    }
    return rows;
}

// Joins wrapped lines with single spaces, which restores a text that was wrapped at spaces, so it
// can be compared with the original. An item with no lines gives an empty string.
QString textOf(const PlacedItem& item)
{
    QStringList lines;
    for (const PlacedLine& line : item.lines)
        lines.append(line.text);
    return lines.join(QLatin1Char(' '));
}

ReportDocument layOut(const ReportInput& input)
{
    return ReportLayout::editorsReport(input);
}

// The quality section as printed: its page (-1 when it is not there), its items and the rectangle they cover.
struct Section
{
    // -1 when no Quality item exists, and -2 when its items lie on more than one page.
    int page = -1;
    QList<PlacedItem> items;
    QRectF bounds;

    // Returns the first item with that name, or null. The pointer stays valid only while the
    // Section and its items list are unchanged.
    const PlacedItem* find(const QString& name) const
    {
        for (const PlacedItem& item : items) {
            if (item.name == name)
                return &item;
        }
        return nullptr;
    }
};

// Every item whose name starts with "Quality" belongs to the section. bounds starts from the first
// item's rectangle and grows by union with each later one.
Section sectionOf(const ReportDocument& document)
{
    Section section;
    for (int p = 0; p < document.pages.size(); ++p) {
        for (const PlacedItem& item : document.pages[p].items) {
            if (!item.name.startsWith(QLatin1String("Quality")))
                continue;
            // The section is kept whole: every item on the same page.
            if (section.page >= 0 && section.page != p)
                return Section{-2, {}, {}};
            section.page = p;
            section.items.append(item);
            section.bounds = section.bounds.isNull() ? item.rect : section.bounds.united(item.rect);
        }
    }
    return section;
}
} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void fontsMeasureAsDrawn();
    void headerMatchesTheDesign();
    void cellsOfARowAreEquallyTall();
    void longCommentPushesTheTableDown_data();
    void longCommentPushesTheTableDown();
    void longTitleKeepsTheFiguresApart();
    void manyErrorsRunOverPages();
    void rowTallerThanTheSpaceLeftStartsOnTheNextPage();
    void rowTallerThanAPageIsSplit();
    void commentLongerThanAPageRunsOn();
    void emptyListPrintsOneEmptyRow();
    void textsStayPlain();
    void laterChangesDoNotReachTheReport();
    void chartOfAnySeries_data();
    void chartOfAnySeries();
    void qualitySectionPlacement_data();
    void qualitySectionPlacement();
    void qualityTableCells_data();
    void qualityTableCells();
};

void TestReportLayout::fontsMeasureAsDrawn()
{
    // 10 pt and 8 pt at 96 dpi, as the report's sizes were drawn.
    QCOMPARE(ReportLayout::reportFont(10, false).pixelSize(), 13);
    // 10 pt at 96/72 px per pt gives 13.33, rounded to 13; 8 pt gives 10.67, rounded to 11.
    QCOMPARE(ReportLayout::reportFont(8, true).pixelSize(), 11);
    // Arial, or Liberation Sans standing in for it with the same metrics.
    const QString family = QFontInfo(ReportLayout::reportFont(10, false)).family();
    QVERIFY2(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"), qPrintable(family));
}

void TestReportLayout::headerMatchesTheDesign()
{
    // Three one-line error rows fit on a single page.
    const ReportDocument document = layOut(ReportFixture::input(Language::English, ReportFixture::threeErrors()));
    QCOMPARE(document.pageSize, QSizeF(210, 297));
    QCOMPARE(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    // A missing item gives a null rectangle, so the comparison fails instead of dereferencing
    // null.
    const auto rect = [&page](const char* name) {
        const PlacedItem* item = page.find(QString::fromLatin1(name));
        return item ? item->rect : QRectF();
    };
    // Nothing grows with one-line texts: every object stands where it was drawn, offset by the page's margins
    // and the page header.
    QCOMPARE(rect("Picture2"), QRectF(10, 10, 61, 22));
    QCOMPARE(rect("frxMemoView1"), QRectF(10, 32, 190, 5));
    QCOMPARE(rect("Memo6"), QRectF(14, 81, 184, 6));
    QCOMPARE(rect("Picture1"), QRectF(16, 88, 182, 42));
    QCOMPARE(rect("Memo13"), QRectF(10, 133, 190, 5));
    // Titles that wrap make the whole head of the table taller, all seven frames alike.
    const qreal titleHeight = rect("Memo12").height();
    // The title row is at least its 5 mm design height.
    QVERIFY(titleHeight >= 5);
    QCOMPARE(rect("Memo1"), QRectF(10, 140, 34, titleHeight));
    QCOMPARE(rect("Memo12"), QRectF(174, 140, 26, titleHeight));
    for (const QString& name : titleNames)
        QCOMPARE(page.find(name)->rect.height(), titleHeight);
    // The footer band starts at 276 and is 11 mm tall, so it ends at the 287 mm bottom margin.
    QCOMPARE(rect("Memo14"), QRectF(10, 276, 190, 11));
    // The chart keeps its proportions in its frame, anchored top-left.
    const PlacedItem* chart = page.find(QStringLiteral("Picture1"));
    QCOMPARE(chart->pictureRect.topLeft(), QPointF(16, 88));
    QCOMPARE(chart->pictureRect.height(), 42.0);
    // The width follows the picture's 688 × 159 proportions at 42 mm height: 42 × 688 / 159 ≈
    // 181.7 mm, inside the 182 mm frame.
    QVERIFY(qAbs(chart->pictureRect.width() - 42.0 * 688 / 159) < tolerance);
    // The first row follows the column titles.
    const QList<Row> rows = rowsOf(document);
    QCOMPARE(rows.size(), 3);
    // The first row starts directly under the title row, with no gap.
    QCOMPARE(rows.first().rect().top(), 140 + titleHeight);
    for (int i = 0; i < cellNames.size(); ++i)
        QCOMPARE(rows.first().cells[i].rect.left(), page.find(titleNames[i])->rect.left());
}

void TestReportLayout::cellsOfARowAreEquallyTall()
{
    // Three short rows, the middle one given a 40-word comment.
    QList<ReportRow> rows = ReportFixture::shortRows(3);
    rows[1][ReportField::Comment] = ReportFixture::words(40);
    const QList<Row> printed = rowsOf(layOut(ReportFixture::input(Language::Russian, rows)));
    QCOMPARE(printed.size(), 3);

    const Row& tall = printed[1];
    QVERIFY2(tall.rect().height() > 20, "the long comment wraps over many lines");
    for (const PlacedItem& cell : tall.cells) {
        // Every cell takes the tall row's top and height and keeps its frame, so the grid lines of
        // the table stay aligned.
        QCOMPARE(cell.rect.top(), tall.rect().top());
        QCOMPARE(cell.rect.height(), tall.rect().height());
        QVERIFY(cell.framed);
    }
    // The comment's last line lies inside its frame.
    const PlacedItem& comment = tall.cells[ReportField::Comment];
    QVERIFY(comment.lines.size() > 5);
    // Baselines are page coordinates in mm. The last one lying above the frame's bottom shows that
    // the grown height covers every line.
    QVERIFY(comment.lines.last().baseline.y() < comment.rect.bottom());
    QCOMPARE(textOf(comment), ReportFixture::words(40));
    // Rows stack without gaps, and the short ones keep the design height.
    QCOMPARE(printed[0].rect().height(), 5.0);
    QCOMPARE(printed[2].rect().height(), 5.0);
    QCOMPARE(printed[1].rect().top(), printed[0].rect().bottom());
    QCOMPARE(printed[2].rect().top(), printed[1].rect().bottom());
}

void TestReportLayout::longCommentPushesTheTableDown_data()
{
    QTest::addColumn<int>("words");
    QTest::newRow("two lines") << 30;
    QTest::newRow("many lines") << 150;
    QTest::newRow("line breaks") << -1;
}

void TestReportLayout::longCommentPushesTheTableDown()
{
    QFETCH(int, words);
    // The same input is laid out twice, plain and with a longer comment, so any difference comes
    // only from Memo6.
    const ReportDocument plain = layOut(ReportFixture::input(Language::English, ReportFixture::threeErrors()));
    ReportInput input = ReportFixture::input(Language::English, ReportFixture::threeErrors());
    // A negative count selects a text with \r, \r\n and \n breaks, each of which must start a new
    // line.
    input.figures.comment = words < 0 ? QStringLiteral("first\rsecond\r\nthird\nfourth") : ReportFixture::words(words);
    const ReportDocument grown = layOut(input);

    const ReportPage& before = plain.pages.first();
    const ReportPage& after = grown.pages.first();
    const PlacedItem* comment = after.find(QStringLiteral("Memo6"));
    // How much taller the comment frame became; every data row must make it grow by more than 3
    // mm.
    const qreal growth = comment->rect.height() - before.find(QStringLiteral("Memo6"))->rect.height();
    QVERIFY(growth > 3);
    QCOMPARE(comment->rect.top(), before.find(QStringLiteral("Memo6"))->rect.top());
    QVERIFY(comment->lines.last().baseline.y() < comment->rect.bottom());

    QStringList pushed = {QStringLiteral("Picture1"), QStringLiteral("Memo13")};
    pushed += titleNames;
    // Everything below the comment moves down by exactly that growth and keeps its own height.
    for (const QString& name : pushed) {
        const qreal moved = after.find(name)->rect.top() - before.find(name)->rect.top();
        QVERIFY2(qAbs(moved - growth) < tolerance,
                 qPrintable(name + QStringLiteral(" moved ") + QString::number(moved) + QStringLiteral(" for ")
                            + QString::number(growth)));
        QCOMPARE(after.find(name)->rect.height(), before.find(name)->rect.height());
    }
    // Nothing above the comment moves.
    for (const char* name : {"Picture2", "frxMemoView1", "Memo16", "Memo5"})
        QCOMPARE(after.find(QString::fromLatin1(name))->rect.top(), before.find(QString::fromLatin1(name))->rect.top());
    // The rows follow the titles down.
    QVERIFY(qAbs(rowsOf(grown).first().rect().top() - rowsOf(plain).first().rect().top() - growth) < tolerance);
}

void TestReportLayout::longTitleKeepsTheFiguresApart()
{
    ReportInput input = ReportFixture::input(Language::English, ReportFixture::threeErrors());
    input.figures.document = ReportFixture::words(60, QStringLiteral("title"));
    const ReportPage page = layOut(input).pages.first();
    const PlacedItem* title = page.find(QStringLiteral("Memo16"));
    // The 60-word title must wrap to more than two lines, or the checks below would prove nothing.
    QVERIFY(title->lines.size() > 2);
    // Each figure line starts below the wrapped title's text, and the chart below the comment.
    const qreal titleTextBottom = title->lines.last().baseline.y();
    for (const char* name : {"Memo7", "Memo2", "Memo3", "Memo4", "Memo5", "Memo6"})
        QVERIFY2(page.find(QString::fromLatin1(name))->rect.top() > titleTextBottom, name);
    QVERIFY(page.find(QStringLiteral("Picture1"))->rect.top()
            >= page.find(QStringLiteral("Memo6"))->lines.last().baseline.y());
}

void TestReportLayout::manyErrorsRunOverPages()
{
    // 200 rows need at least three pages.
    const ReportDocument document = layOut(ReportFixture::input(Language::Russian, ReportFixture::shortRows(200)));
    QVERIFY(document.pages.size() >= 3);

    for (int p = 0; p < document.pages.size(); ++p) {
        const ReportPage& page = document.pages[p];
        // The letterhead on every page.
        const PlacedItem* logo = page.find(QStringLiteral("Picture2"));
        QVERIFY(logo);
        QCOMPARE(logo->rect, QRectF(10, 10, 61, 22));
        QVERIFY(!logo->image.isNull());
        // The header band and its column titles only on the first.
        for (const QString& name : titleNames + QStringList{QStringLiteral("frxMemoView1"), QStringLiteral("Picture1")})
            QCOMPARE(page.find(name) != nullptr, p == 0);
        // The footer at the bottom of every page, each of its two lines centred on the page.
        const PlacedItem* footer = page.find(QStringLiteral("Memo14"));
        QVERIFY(footer);
        QCOMPARE(footer->rect, QRectF(10, 276, 190, 11));
        QCOMPARE(footer->lines.size(), 2);
        const QFontMetricsF metrics(footer->font);
        for (const PlacedLine& line : footer->lines) {
            // The line width in mm is the font's pixel advance divided by pixelsPerMm. A line
            // counts as centred when its midpoint is within 0.5 mm of 105, half the page width.
            const qreal width = metrics.horizontalAdvance(line.text) / ReportLayout::pixelsPerMm;
            QVERIFY(qAbs(line.baseline.x() + width / 2 - 105) < 0.5);
            // Baselines lie inside the footer band, between 276 and 287 mm.
            QVERIFY(line.baseline.y() > 276 && line.baseline.y() < 287);
        }
    }

    // Every row once, in order, each whole on one page, within the space between header and footer.
    const QList<Row> rows = rowsOf(document);
    QCOMPARE(rows.size(), 200);
    for (int i = 0; i < rows.size(); ++i) {
        // The fixture numbers its rows "source 1", "source 2", …, so the order is checked through
        // the text.
        QCOMPARE(textOf(rows[i].cells[ReportField::Source]), QStringLiteral("source ") + QString::number(i + 1));
        QVERIFY(rows[i].rect().top() >= contentTop - tolerance);
        QVERIFY(rows[i].rect().bottom() <= contentBottom + tolerance);
        // On the same page, rows touch. A new page must be the next one, the row must start at
        // contentTop, and it must not have fitted under the previous row.
        if (i > 0 && rows[i].page == rows[i - 1].page)
            QCOMPARE(rows[i].rect().top(), rows[i - 1].rect().bottom());
        if (i > 0 && rows[i].page != rows[i - 1].page) {
            QCOMPARE(rows[i].page, rows[i - 1].page + 1);
            // A continued table starts right under the logo, without column titles.
            QCOMPARE(rows[i].rect().top(), contentTop);
            QVERIFY(rows[i - 1].rect().bottom() + rows[i].rect().height() > contentBottom);
        }
    }
    QCOMPARE(rows.last().page, document.pages.size() - 1);
}

void TestReportLayout::rowTallerThanTheSpaceLeftStartsOnTheNextPage()
{
    // One row with a 60-word text, tall but shorter than a page. Its height is measured alone
    // first.
    ReportRow tall = ReportFixture::shortRows(1).first();
    tall[ReportField::Text] = ReportFixture::words(60, QStringLiteral("слово"));
    const qreal tallHeight = rowsOf(layOut(ReportFixture::input(Language::English, {tall}))).first().rect().height();
    QVERIFY(tallHeight > 20 && tallHeight < contentBottom - contentTop);

    // Enough short rows that the tall one no longer fits on the first page, though some room is left.
    QList<ReportRow> rows;
    int count = 1;
    // Adds one short row at a time and lays out again each time, until the last row is still on
    // page 0 but the space below it is less than the tall row's height.
    for (;; ++count) {
        const QList<Row> printed
            = rowsOf(layOut(ReportFixture::input(Language::English, ReportFixture::shortRows(count))));
        if (printed.last().page == 0 && contentBottom - printed.last().rect().bottom() < tallHeight)
            break;
    }
    rows = ReportFixture::shortRows(count);
    rows.append(tall);
    const ReportDocument document = layOut(ReportFixture::input(Language::English, rows));
    const QList<Row> printed = rowsOf(document);
    QCOMPARE(printed.size(), count + 1);
    QCOMPARE(printed[count - 1].page, 0);
    // More than 5 mm is still free, yet the tall row moves whole to the next page instead of being
    // split, because it fits on a page by itself.
    QVERIFY(contentBottom - printed[count - 1].rect().bottom() > 5);
    QCOMPARE(printed.last().page, 1);
    QCOMPARE(printed.last().rect().top(), contentTop);
    // The moved row keeps the height it had alone.
    QVERIFY(qAbs(printed.last().rect().height() - tallHeight) < tolerance);
    QCOMPARE(document.pages.size(), 2);
}

void TestReportLayout::rowTallerThanAPageIsSplit()
{
    QList<ReportRow> rows = ReportFixture::shortRows(2);
    // A 1200-word comment is taller than any page, so this row has to be split.
    rows[1][ReportField::Comment] = ReportFixture::words(1200);
    const ReportDocument document = layOut(ReportFixture::input(Language::English, rows));
    const QList<Row> printed = rowsOf(document);
    QVERIFY(document.pages.size() >= 3);
    QVERIFY(printed.size() >= 3);

    QStringList text;
    // From index 1 on, each Row is one part of the split row. Each part fits between header and
    // footer, all its cells are equally tall, and every later part starts at contentTop on the
    // following page.
    for (int i = 1; i < printed.size(); ++i) {
        const Row& part = printed[i];
        QVERIFY(part.rect().top() >= contentTop - tolerance);
        QVERIFY(part.rect().bottom() <= contentBottom + tolerance);
        for (const PlacedItem& cell : part.cells)
            QCOMPARE(cell.rect.height(), part.rect().height());
        const PlacedItem& comment = part.cells[ReportField::Comment];
        for (const PlacedLine& line : comment.lines) {
            QVERIFY(line.baseline.y() > comment.rect.top());
            QVERIFY(line.baseline.y() < comment.rect.bottom());
        }
        if (i > 1) {
            QCOMPARE(part.page, printed[i - 1].page + 1);
            QCOMPARE(part.rect().top(), contentTop);
        }
        text.append(textOf(comment));
    }
    // Its first part begins where the row begins, on the first page, and no word is lost or doubled.
    QCOMPARE(printed[1].page, 0);
    QCOMPARE(printed[1].rect().top(), printed[0].rect().bottom());
    // The parts' texts joined with spaces must give back the comment, so splitting neither loses
    // nor repeats a word.
    QCOMPARE(text.join(QLatin1Char(' ')), ReportFixture::words(1200));
}

void TestReportLayout::commentLongerThanAPageRunsOn()
{
    ReportInput input = ReportFixture::input(Language::English, ReportFixture::shortRows(3));
    // A 3000-word notes text in Memo6 runs over several pages.
    input.figures.comment = ReportFixture::words(3000);
    const ReportDocument document = layOut(input);
    QVERIFY(document.pages.size() >= 3);

    // The comment continues from page to page, whole, and the chart, the table's title, its head and rows follow.
    QStringList comment;
    int chartPage = -1;
    for (int p = 0; p < document.pages.size(); ++p) {
        const ReportPage& page = document.pages[p];
        for (const PlacedItem& item : page.items) {
            // Every item stays inside the 10 mm margins, between 10 and 287 mm.
            QVERIFY(item.rect.top() >= 10 - tolerance && item.rect.bottom() <= 287 + tolerance);
            if (item.name == QLatin1String("Memo6"))
                comment.append(textOf(item));
            if (item.name == QLatin1String("Picture1"))
                chartPage = p;
        }
        QVERIFY(page.find(QStringLiteral("Picture2")));
        QVERIFY(page.find(QStringLiteral("Memo14")));
    }
    // Memo6 prints a caption before the notes. Its pieces on all pages, joined with spaces, must
    // equal that caption followed by the words.
    QCOMPARE(comment.join(QLatin1Char(' ')), QStringLiteral("Editor\u2019s Notes: ") + ReportFixture::words(3000));
    // The chart lands after page 1, and the error table's title lies below it on the same page.
    QVERIFY(chartPage > 0);
    const ReportPage& last = document.pages[chartPage];
    QVERIFY(last.find(QStringLiteral("Memo13"))->rect.top() >= last.find(QStringLiteral("Picture1"))->rect.bottom());
    QCOMPARE(rowsOf(document).size(), 3);
}

void TestReportLayout::emptyListPrintsOneEmptyRow()
{
    // With no error rows, one empty row stands for the list.
    const ReportDocument document = layOut(ReportFixture::input(Language::Russian, {}));
    QCOMPARE(document.pages.size(), 1);
    const QList<Row> rows = rowsOf(document);
    QCOMPARE(rows.size(), 1);
    const QRectF titles = document.pages.first().find(QStringLiteral("Memo1"))->rect;
    // The row's rectangle is its first cell's: 34 mm wide like the Memo1 title above it, 5 mm
    // tall, directly under the titles.
    QCOMPARE(rows.first().rect(), QRectF(10, titles.bottom(), 34, 5));
    for (const PlacedItem& cell : rows.first().cells) {
        QVERIFY(cell.framed);
        QVERIFY(cell.lines.isEmpty());
        QCOMPARE(cell.rect.height(), 5.0);
    }
    // The rest of the report is laid out as usual.
    for (const char* name : {"frxMemoView1", "Memo16", "Memo6", "Picture1", "Memo13", "Memo1", "Memo12"})
        QVERIFY2(document.pages.first().find(QString::fromLatin1(name)), name);
}

void TestReportLayout::textsStayPlain()
{
    QList<ReportRow> rows = ReportFixture::threeErrors();
    ReportInput input = ReportFixture::input(Language::English, rows);
    // Markup-like text must be printed as typed, not interpreted; the fixture's third row holds
    // such texts too.
    input.figures.comment = QStringLiteral("<b>bold</b> &amp;");
    const ReportDocument document = layOut(input);
    const QList<Row> printed = rowsOf(document);
    QCOMPARE(textOf(printed[2].cells[ReportField::Source]), QStringLiteral("<b>Hot</b>"));
    QCOMPARE(textOf(printed[2].cells[ReportField::Comment]), QStringLiteral("&amp; как есть"));
    QCOMPARE(textOf(*document.pages.first().find(QStringLiteral("Memo6"))),
             QStringLiteral("Editor\u2019s Notes: <b>bold</b> &amp;"));
}

void TestReportLayout::laterChangesDoNotReachTheReport()
{
    ReportInput input = ReportFixture::input(Language::English, ReportFixture::threeErrors());
    const ReportDocument document = layOut(input);
    const PlacedItem* chart = document.pages.first().find(QStringLiteral("Picture1"));
    // A snapshot of the recorded picture's bytes.
    const QByteArray chartBefore(chart->picture.data(), chart->picture.size());

    // The main window draws its next chart into the same picture; the list and the language change.
    {
        // Drawing into input.chart, clearing the rows and changing the language after layout must
        // leave the document unchanged: the picture bytes, three rows and the English table title.
        QPainter painter(&input.chart);
        painter.drawEllipse(0, 0, 100, 100);
    }
    input.rows.clear();
    input.figures.language = Language::Russian;
    QCOMPARE(QByteArray(chart->picture.data(), chart->picture.size()), chartBefore);
    QCOMPARE(rowsOf(document).size(), 3);
    QCOMPARE(textOf(*document.pages.first().find(QStringLiteral("Memo13"))), QStringLiteral("List of errors"));
}

void TestReportLayout::chartOfAnySeries_data()
{
    QTest::addColumn<QList<qint32>>("series");
    QTest::newRow("no minute yet") << QList<qint32>();
    QTest::newRow("one minute") << QList<qint32>{12};
    QTest::newRow("a job") << QList<qint32>{0, 5, 40, 17, 3};
    // Values only a damaged file could hold.
    QTest::newRow("extremes") << QList<qint32>{std::numeric_limits<qint32>::max(), -5,
                                               std::numeric_limits<qint32>::min()};
    // 2049 minutes of 30 each.
    QTest::newRow("long job") << QList<qint32>(2049, 30);
}

void TestReportLayout::chartOfAnySeries()
{
    QFETCH(QList<qint32>, series);
    // Built from the series alone, without titles.
    const QPicture chart = ReportChart::picture(series);
    // Always the whole frame of the report, so it fits its place the same way.
    QCOMPARE(chart.boundingRect(), QRect(0, 0, 688, 159));
    QVERIFY(chart.size() > 0);

    // On screen the area is filled another way; it is there as soon as there are two points to join.
    KeystrokeChart onScreen;
    onScreen.setSeries(series);
    QImage image(497, 144, QImage::Format_RGB32);
    QPainter painter(&image);
    onScreen.paint(painter, image.rect());
    painter.end();
    // Counts only pixels of exactly the fill grey #c0c0c0.
    int area = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            area += image.pixel(x, y) == qRgb(0xc0, 0xc0, 0xc0);
    }
    // Far more than the few pixels of that grey that antialiased labels may have.
    QCOMPARE(area > 500, series.size() > 1);
}

void TestReportLayout::qualitySectionPlacement_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("placement"); // "after the rows", "next page" or "none"
    QTest::addColumn<bool>("withQuality");
    QTest::addColumn<bool>("hasTable");
    QTest::newRow("fits, Russian") << 0 << "after the rows" << true << true;
    QTest::newRow("fits, English") << 1 << "after the rows" << true << true;
    QTest::newRow("no room, Russian") << 0 << "next page" << true << true;
    QTest::newRow("no room, English") << 1 << "next page" << true << true;
    QTest::newRow("switched off") << 1 << "none" << false << true;
    QTest::newRow("no table") << 1 << "none" << true << false;
}

void TestReportLayout::qualitySectionPlacement()
{
    QFETCH(qint32, language);
    QFETCH(QString, placement);
    QFETCH(bool, withQuality);
    QFETCH(bool, hasTable);
    ReportInput input = ReportFixture::input(static_cast<Language>(language), ReportFixture::shortRows(3));
    if (hasTable)
        input.quality = ReportFixture::quality(static_cast<Language>(language));
    // With the section switched off or no table given, no Quality item is placed and the short
    // report stays on one page.
    if (placement == QLatin1String("none")) {
        const ReportDocument document = ReportLayout::editorsReport(input, withQuality);
        QCOMPARE(sectionOf(document).page, -1);
        QCOMPARE(document.pages.size(), 1);
        QCOMPARE(rowsOf(document).size(), 3);
        return;
    }

    // The section's height, where it follows a short list at once.
    const ReportDocument shortList = layOut(input);
    const qreal shortBottom = rowsOf(shortList).last().rect().bottom();
    const qreal height = sectionOf(shortList).bounds.bottom() - shortBottom;
    QCOMPARE(sectionOf(shortList).page, 0);
    QVERIFY(height > 50 && height < contentBottom - contentTop);

    // As many more 5 mm rows as still leave room for it, or one more than that.
    const bool fits = placement == QLatin1String("after the rows");
    // The number of extra rows is the room left after the section, divided by 5 mm and truncated.
    // For example, a shortBottom of 150 and a height of 80 leave 46 mm, so 9 more rows (count 12)
    // end at 195 with 81 mm free, which is enough; a 13th row ends at 200 with 76 mm, which is too
    // little.
    const int count = 3 + int((contentBottom - shortBottom - height) / 5) + (fits ? 0 : 1);
    input.rows = ReportFixture::shortRows(count);
    const ReportDocument document = layOut(input);
    const QList<Row> rows = rowsOf(document);
    QCOMPARE(rows.size(), count);
    QCOMPARE(rows.last().page, 0);
    const qreal room = contentBottom - rows.last().rect().bottom();
    const Section section = sectionOf(document);
    const PlacedItem* title = section.find(QStringLiteral("QualityTitle"));
    QVERIFY(title);
    QCOMPARE(textOf(*title), input.quality->title);
    if (fits) {
        // When it fits, the room is at least the section's height but less than one more 5 mm row
        // beyond it, and the title starts 5 mm below the last row.
        QVERIFY(room >= height - tolerance && room < height + 5);
        QCOMPARE(section.page, 0);
        QCOMPARE(document.pages.size(), 1);
        QVERIFY(qAbs(title->rect.top() - (rows.last().rect().bottom() + 5)) < tolerance);
        QVERIFY(qAbs(section.bounds.bottom() - rows.last().rect().bottom() - height) < tolerance);
    } else {
        // When it does not fit, more than 5 mm is still free, yet the section moves whole to page
        // 1 instead of being split. There it starts 5 mm under contentTop and keeps the same
        // height.
        QVERIFY(room < height && room > 5);
        QCOMPARE(section.page, 1);
        QCOMPARE(document.pages.size(), 2);
        // Under the letterhead of the new page, with its footer, whole.
        QVERIFY(qAbs(title->rect.top() - (contentTop + 5)) < tolerance);
        QVERIFY(qAbs(section.bounds.bottom() - contentTop - height) < tolerance);
        QVERIFY(document.pages[1].find(QStringLiteral("Picture2")));
        QVERIFY(document.pages[1].find(QStringLiteral("Memo14")));
    }
    QVERIFY(section.bounds.bottom() <= contentBottom + tolerance);
}

void TestReportLayout::qualityTableCells_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<bool>("strayIds");
    QTest::addColumn<bool>("headGrows");
    // "Преференциальная правка" takes two lines, and the whole head row grows with it.
    QTest::newRow("Russian") << 0 << false << true;
    QTest::newRow("English") << 1 << false << false;
    // A sixth, narrower column for the ids outside the catalogues.
    QTest::newRow("Russian with stray ids") << 0 << true << true;
    QTest::newRow("English with stray ids") << 1 << true << false;
}

void TestReportLayout::qualityTableCells()
{
    QFETCH(qint32, language);
    QFETCH(bool, strayIds);
    QFETCH(bool, headGrows);
    // strayIds adds a sixth column.
    const QualityTable table = ReportFixture::quality(static_cast<Language>(language), strayIds);
    ReportInput input = ReportFixture::input(static_cast<Language>(language), ReportFixture::threeErrors());
    input.quality = table;
    const Section section = sectionOf(layOut(input));
    QCOMPARE(section.page, 0);
    const qsizetype columns = table.columnCaptions.size();
    QCOMPARE(columns, strayIds ? 6 : 5);

    // The grid row by row: names of its cells and the texts they must show.
    struct GridRow
    {
        QStringList names;
        QStringList texts;
    };
    QList<GridRow> grid;
    // One text per column, left blank where the list is shorter than the number of columns.
    const auto numbers = [columns](const QList<qint64>& values) {
        QStringList texts;
        for (qsizetype c = 0; c < columns; ++c)
            texts.append(c < values.size() ? QString::number(values[c]) : QString());
        return texts;
    };
    // Names prefix0 … prefix(n−1); for example, QualityCount2.0 is row 2, column 0.
    const auto cells = [columns](const QString& prefix) {
        QStringList names;
        for (qsizetype c = 0; c < columns; ++c)
            names.append(prefix + QString::number(c));
        return names;
    };
    // The grid runs: head row, one row per row caption, then weights and points.
    grid.append({QStringList{QStringLiteral("QualityCorner")} + cells(QStringLiteral("QualityColumn")),
                 QStringList{table.cornerCaption} + table.columnCaptions});
    for (qsizetype r = 0; r < table.rowCaptions.size(); ++r)
        grid.append(
            {QStringList{QStringLiteral("QualityRow%1").arg(r)} + cells(QStringLiteral("QualityCount%1.").arg(r)),
             QStringList{table.rowCaptions[r]} + numbers(table.counts[r])});
    grid.append({QStringList{QStringLiteral("QualityWeightCaption")} + cells(QStringLiteral("QualityWeight")),
                 QStringList{table.weightCaption} + numbers(table.weights)});
    grid.append({QStringList{QStringLiteral("QualityPointsCaption")} + cells(QStringLiteral("QualityPoints")),
                 QStringList{table.pointsCaption} + numbers(table.points)});
    // The fixture's first count row reads: caption, 0, 13.
    QCOMPARE(grid[1].texts.mid(0, 2), QStringList({table.rowCaptions[0], QStringLiteral("0")}));
    QCOMPARE(grid[1].texts[2], QStringLiteral("13"));

    // Framed cells of one row end level, rows stack without gaps, the first column 48 mm, the others share the rest.
    const PlacedItem* title = section.find(QStringLiteral("QualityTitle"));
    QVERIFY(title);
    QVERIFY(title->centred && title->font.bold());
    // The grid starts 2 mm below the title.
    qreal top = title->rect.bottom() + 2;
    // The columns after the 48 mm caption column share 142 mm: 28.4 mm each for 5 columns, about
    // 23.67 mm for 6.
    const qreal columnWidth = (190.0 - 48) / qreal(columns);
    for (int r = 0; r < grid.size(); ++r) {
        const PlacedItem* first = section.find(grid[r].names.first());
        QVERIFY2(first, qPrintable(grid[r].names.first()));
        const qreal height = first->rect.height();
        QVERIFY(height >= 5 - tolerance);
        if (r == 0)
            QCOMPARE(height > 5 + tolerance, headGrows);
        for (int c = 0; c < grid[r].names.size(); ++c) {
            const PlacedItem* cell = section.find(grid[r].names[c]);
            QVERIFY2(cell, qPrintable(grid[r].names[c]));
            QVERIFY(cell->framed);
            QCOMPARE(cell->font.pixelSize(), 11);
            QVERIFY2(qAbs(cell->rect.top() - top) < tolerance, qPrintable(grid[r].names[c]));
            QVERIFY2(qAbs(cell->rect.height() - height) < tolerance, qPrintable(grid[r].names[c]));
            // For example, column 3 of 5 starts at 58 + 2 × 28.4 = 114.8 mm.
            const qreal left = c == 0 ? 10 : 58 + (c - 1) * columnWidth;
            QVERIFY(qAbs(cell->rect.left() - left) < tolerance);
            QVERIFY(qAbs(cell->rect.width() - (c == 0 ? 48 : columnWidth)) < tolerance);
            // Spaces are removed before comparing, because textOf joins wrapped parts with a space
            // wherever the caption broke.
            QCOMPARE(textOf(*cell).remove(QLatin1Char(' ')), QString(grid[r].texts[c]).remove(QLatin1Char(' ')));
            // Only the caption column is left-aligned; all value cells are centred.
            QCOMPARE(cell->centred, c > 0);
            for (const PlacedLine& line : cell->lines)
                QVERIFY(line.baseline.y() > cell->rect.top() && line.baseline.y() < cell->rect.bottom());
            if (c > 0 && r > 0 && !cell->lines.isEmpty()) {
                const QFontMetricsF metrics(cell->font);
                const qreal width = metrics.horizontalAdvance(cell->lines.first().text) / ReportLayout::pixelsPerMm;
                // The first line's midpoint must lie within 0.5 mm of the cell's centre.
                QVERIFY(qAbs(cell->lines.first().baseline.x() + width / 2 - cell->rect.center().x()) < 0.5);
            }
        }
        // The last column ends at 200 mm, the right margin.
        QVERIFY(qAbs(section.find(grid[r].names.last())->rect.right() - 200) < tolerance);
        top += height;
    }

    // The figures as caption and value lines under the table, in order.
    for (qsizetype i = 0; i < table.figures.size(); ++i) {
        const PlacedItem* caption = section.find(QStringLiteral("QualityFigureCaption%1").arg(i));
        const PlacedItem* value = section.find(QStringLiteral("QualityFigure%1").arg(i));
        QVERIFY(caption && value);
        QCOMPARE(textOf(*caption), table.figures[i].caption);
        QCOMPARE(textOf(*value), table.figures[i].text);
        QCOMPARE(value->rect.top(), caption->rect.top());
        // The first figure line comes at least 3 mm below the grid. Each later one starts at or
        // below the previous caption's bottom, and its value sits to the right of the caption.
        QVERIFY(caption->rect.top() >= top + (i == 0 ? 3 : 0) - tolerance);
        QVERIFY(value->rect.left() >= caption->rect.right() - tolerance);
        top = caption->rect.bottom();
    }
    // The section ends with the last figure caption's bottom.
    QCOMPARE(section.bounds.bottom(), top);
}

QTEST_MAIN(TestReportLayout)
#include "TestReportLayout.moc"
