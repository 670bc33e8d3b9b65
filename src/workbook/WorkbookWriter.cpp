#include "WorkbookWriter.h"

#include "QualityTable.h"
#include "SafeFile.h"
#include "WorkbookContainer.h"
#include "WorkbookStream.h"
#include "WorkbookStrings.h"
#include "WorkbookTextMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Record types of the BIFF8 format.
enum Record : quint16
{
    Bof = 0x0809,
    Eof = 0x000A,
    Codepage = 0x0042,
    Window1 = 0x003D,
    DateMode = 0x0022,
    Font = 0x0031,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    ColInfo = 0x007D,
    Dimensions = 0x0200,
    Row = 0x0208,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Blank = 0x0201,
    Window2 = 0x023E,
    Pane = 0x0041,
    Selection = 0x001D,
    MergedCells = 0x00E5,
    WsBool = 0x0081,
    Setup = 0x00A1,
    Footer = 0x0015,
    SupBook = 0x01AE,
    ExternSheet = 0x0017,
    Name = 0x0018,
};

// Cell formats after the fifteen style formats and the default cell format the format requires.
enum CellXf : quint16
{
    DefaultXf = 15,
    BandXf,
    CaptionXf,
    TextXf,
    RepeatXf,
    // Only in a workbook with the quality sheet, after the error sheet's formats so their indexes stay.
    NumberXf,
    TotalNumberXf,
    TotalTextXf,
};

// Fonts: 0 to 3 are the default font (index 4 does not exist in the format), 5 the captions, 6 the band.
constexpr quint16 boldFont = 5;
constexpr quint16 bandFont = 6;

// Colour indexes of the default palette.
constexpr quint32 grey = 0x17; // #808080, the borders
constexpr quint32 silver = 0x16; // #C0C0C0, the caption fill
constexpr quint32 paleBlue = 0x2C; // #99CCFF, the band fill

constexpr int headerRows = 2;
// The design widths share out about this many characters of the default font.
constexpr double totalWidthChars = 150.0;
constexpr std::array<int, WorkbookSheet::columnCount> designWidths{180, 177, 178, 98, 84, 61, 132};

void bof(WorkbookStream& s, quint16 kind)
{
    s.begin(Bof);
    s.u16(0x0600); // BIFF8
    s.u16(kind);
    s.u16(0x0DBB); // build
    s.u16(0x07CC); // year
    s.u32(0x00000000); // file history
    s.u32(0x00000006); // lowest version that can read it
    s.end();
}

void simple(WorkbookStream& s, quint16 type, quint16 value)
{
    s.begin(type);
    s.u16(value);
    s.end();
}

void font(WorkbookStream& s, quint16 twips, bool bold)
{
    s.begin(Font);
    s.u16(twips);
    s.u16(bold ? 1 : 0); // bold, as older readers look for it; no italic, strike-out
    s.u16(0x7FFF); // automatic colour
    s.u16(bold ? 700 : 400);
    s.u16(0); // no super- or subscript
    s.u8(0); // no underline
    s.u8(2); // swiss family
    s.u8(0); // character set
    s.u8(0);
    s.shortString(u"Arial");
    s.end();
}

struct XfLook
{
    quint16 font = 0;
    quint8 horizontal = 0; // 0 general, 1 left, 2 centre, 3 right
    quint8 vertical = 2; // 0 top, 1 centre, 2 bottom
    bool wrap = false;
    bool borders = false;
    quint32 fill = 0; // palette index of a solid fill, 0 for none
};

void xf(WorkbookStream& s, bool style, const XfLook& look)
{
    s.begin(Xf);
    s.u16(look.font);
    s.u16(0); // General number format
    // Style formats are locked with no parent; cell formats are locked with the Normal style as parent.
    s.u16(style ? 0xFFF5 : 0x0001);
    s.u8(quint8(look.horizontal | (look.wrap ? 0x08 : 0) | (look.vertical << 4)));
    s.u8(0); // no rotation
    s.u8(0); // no indent
    s.u8(style ? 0x00 : 0xF8); // a cell format sets its own font, alignment, borders, fill and protection
    const quint32 line = look.borders ? 1 : 0; // thin
    const quint32 colour = look.borders ? grey : 0;
    s.u32(line | line << 4 | line << 8 | line << 12 | colour << 16 | colour << 23);
    const quint32 pattern = look.fill ? 1 : 0;
    s.u32(colour | colour << 7 | pattern << 26);
    s.u16(quint16((look.fill ? look.fill : 0x40) | 0x41 << 7));
    s.end();
}

void colInfo(WorkbookStream& s, quint16 column, quint16 width)
{
    s.begin(ColInfo);
    s.u16(column);
    s.u16(column);
    s.u16(width);
    s.u16(DefaultXf);
    s.u16(0);
    s.u16(0);
    s.end();
}

void row(WorkbookStream& s, quint16 index, quint16 twips, quint16 columns = WorkbookSheet::columnCount)
{
    s.begin(Row);
    s.u16(index);
    s.u16(0);
    s.u16(columns);
    s.u16(twips);
    s.u16(0);
    s.u16(0);
    // Not a custom height: programs that measure rows themselves fit it to the text; the rest show the estimate.
    s.u32(0x00000100 | quint32(DefaultXf) << 16);
    s.end();
}

void cellHead(WorkbookStream& s, quint16 type, quint16 rowIndex, quint16 column, quint16 format)
{
    s.begin(type);
    s.u16(rowIndex);
    s.u16(column);
    s.u16(format);
}

void blank(WorkbookStream& s, quint16 rowIndex, quint16 column, quint16 format)
{
    cellHead(s, Blank, rowIndex, column, format);
    s.end();
}

void label(WorkbookStream& s, WorkbookStrings& strings, quint16 rowIndex, quint16 column, quint16 format,
           const QString& text)
{
    if (text.isEmpty()) {
        blank(s, rowIndex, column, format);
        return;
    }
    cellHead(s, LabelSst, rowIndex, column, format);
    s.u32(strings.add(text));
    s.end();
}

void number(WorkbookStream& s, quint16 rowIndex, quint16 column, quint16 format, double value)
{
    cellHead(s, Number, rowIndex, column, format);
    s.f64(value);
    s.end();
}

// The design widths shared out over the sheet's width, each column wide enough for its caption's longest word:
// a word broken between letters reads badly, and Calc breaks one that does not fit.
QList<double> columnChars(const QList<int>& widths, const QStringList& captions, const WorkbookTextMeasure& bold)
{
    QList<double> proportions;
    double total = 0;
    for (int i = 0; i < WorkbookSheet::columnCount; ++i) {
        const int width = i < widths.size() && widths[i] > 0 ? widths[i] : designWidths[size_t(i)];
        proportions.append(width);
        total += width;
    }
    QList<double> chars;
    for (int i = 0; i < WorkbookSheet::columnCount; ++i) {
        const double caption = bold.longestWordChars(WorkbookWriter::cellText(captions.value(i)));
        chars.append(std::clamp(std::max(proportions[i] * totalWidthChars / total, caption), 2.0, 255.0));
    }
    return chars;
}

} // namespace

QString WorkbookWriter::cellText(const QString& text)
{
    // Most texts need no change and are shared, not copied.
    if (text.size() <= maxCellText) {
        bool clean = true;
        for (qsizetype i = 0; clean && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x20)
                clean = c == u'\t' || c == u'\n';
            else if (QChar::isHighSurrogate(c))
                clean = i + 1 < text.size() && QChar::isLowSurrogate(text[++i].unicode());
            else if (QChar::isLowSurrogate(c))
                clean = false;
        }
        if (clean)
            return text;
    }
    QString result;
    result.reserve(std::min<qsizetype>(text.size(), maxCellText));
    for (qsizetype i = 0; i < text.size() && result.size() < maxCellText; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            result.append(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c.unicode() < 0x20 && c != u'\t' && c != u'\n') {
            result.append(QChar::ReplacementCharacter);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(c);
            result.append(text[++i]);
        } else if (c.isSurrogate()) {
            // Half a pair is no character; readers that decode UTF-16 strictly reject the whole table.
            result.append(QChar::ReplacementCharacter);
        } else {
            result.append(c);
        }
    }
    // A pair that would cross the limit is dropped whole.
    if (result.size() > maxCellText)
        result.chop(2);
    return result;
}

QString WorkbookWriter::sheetName(const QString& name)
{
    QString result = name.trimmed();
    for (QChar& c : result) {
        if (QStringView(u"[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    // Programs quote sheet names with apostrophes, so one may not start or end a name.
    while (result.startsWith(u'\''))
        result.remove(0, 1);
    result.truncate(31);
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    while (result.endsWith(u'\''))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("Sheet1") : result;
}

namespace {

void dimensions(WorkbookStream& s, qsizetype rows, quint16 columns)
{
    s.begin(Dimensions);
    s.u32(0);
    s.u32(quint32(rows));
    s.u16(0);
    s.u16(columns);
    s.u16(0);
    s.end();
}

void mergeBand(WorkbookStream& s, quint16 columns)
{
    s.begin(MergedCells);
    s.u16(1);
    s.u16(0);
    s.u16(0);
    s.u16(0);
    s.u16(quint16(columns - 1));
    s.end();
}

// The fonts the cells use, measured once per workbook.
struct Measures
{
    WorkbookTextMeasure text{200, false};
    WorkbookTextMeasure bold{200, true};
    WorkbookTextMeasure band{240, true};
};

// A footer or header: the text of the format's codes, as a Unicode string.
void pageText(WorkbookStream& s, quint16 type, const QString& text)
{
    s.begin(type);
    s.u16(quint16(text.size()));
    s.u8(1); // UTF-16
    for (const QChar c : text)
        s.u16(c.unicode());
    s.end();
}

// Printed on A4, fitted to the given number of pages wide and tall (0: as many as needed).
void pageSetup(WorkbookStream& s, bool landscape, quint16 pagesWide, quint16 pagesTall)
{
    s.begin(Setup);
    s.u16(9); // A4
    s.u16(100); // scale, unused when fitting
    s.u16(1); // first page number
    s.u16(pagesWide);
    s.u16(pagesTall);
    s.u16(landscape ? 0x0000 : 0x0002); // the orientation; the settings are valid
    s.u16(600);
    s.u16(600);
    s.f64(0.5); // header and footer margins in inches
    s.f64(0.5);
    s.u16(1); // copies
    s.end();
}

// The error sheet from its BOF to its EOF.
void errorSheet(WorkbookStream& body, WorkbookStrings& strings, const WorkbookSheet& sheet, const Measures& measures)
{
    const QList<double> chars = columnChars(sheet.widths, sheet.captions, measures.bold);
    double totalChars = 0;
    for (const double c : chars)
        totalChars += c;

    bof(body, 0x0010);
    // Printed across landscape A4 pages, one page wide, the band and caption rows (the print titles) and the
    // page number on every page.
    simple(body, WsBool, 0x05C1); // the default flags and fit to page
    pageText(body, Footer, QStringLiteral("&C&P / &N"));
    pageSetup(body, true, 1, 0);
    for (int c = 0; c < WorkbookSheet::columnCount; ++c)
        colInfo(body, quint16(c), quint16(std::lround(chars[c] * 256)));
    dimensions(body, headerRows + sheet.rows.size(), WorkbookSheet::columnCount);

    const QString title = WorkbookWriter::cellText(sheet.title);
    const WorkbookTextMeasure& band = measures.band;
    row(body, 0, band.rowTwips(band.lineCount(title, totalChars)));
    label(body, strings, 0, 0, BandXf, title);
    for (quint16 c = 1; c < WorkbookSheet::columnCount; ++c)
        blank(body, 0, c, BandXf);

    QStringList captions;
    int captionLines = 1;
    for (int c = 0; c < WorkbookSheet::columnCount; ++c) {
        captions.append(WorkbookWriter::cellText(sheet.captions.value(c)));
        captionLines = std::max(captionLines, measures.bold.lineCount(captions.back(), chars[c]));
    }
    row(body, 1, measures.bold.rowTwips(captionLines));
    for (quint16 c = 0; c < WorkbookSheet::columnCount; ++c)
        label(body, strings, 1, c, CaptionXf, captions[c]);

    // The recurrence as words, so that every reader shows it as the report does.
    const QString yes = WorkbookWriter::cellText(sheet.yes);
    const QString no = WorkbookWriter::cellText(sheet.no);
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const WorkbookRow& entry = sheet.rows[r];
        const auto rowIndex = quint16(headerRows + r);
        const std::array<QString, WorkbookSheet::columnCount> texts{
            WorkbookWriter::cellText(entry.source),   WorkbookWriter::cellText(entry.text),
            WorkbookWriter::cellText(entry.editText), WorkbookWriter::cellText(entry.type),
            WorkbookWriter::cellText(entry.severity), entry.repeat ? (*entry.repeat ? yes : no) : QString(),
            WorkbookWriter::cellText(entry.comment)};
        int lines = 1;
        for (int c = 0; c < WorkbookSheet::columnCount; ++c)
            lines = std::max(lines, measures.text.lineCount(texts[size_t(c)], chars[c]));
        row(body, rowIndex, measures.text.rowTwips(lines));
        for (quint16 c = 0; c < WorkbookSheet::columnCount; ++c)
            label(body, strings, rowIndex, c, c == 5 ? RepeatXf : TextXf, texts[c]);
    }

    // Window settings: the sheet selected and shown, the band and caption rows frozen above the errors.
    body.begin(Window2);
    body.u16(0x07BE);
    body.u16(0);
    body.u16(0);
    body.u16(0x40); // automatic grid line colour
    body.u16(0);
    body.u16(0);
    body.u16(0);
    body.u32(0);
    body.end();
    body.begin(Pane);
    body.u16(0);
    body.u16(headerRows);
    body.u16(headerRows);
    body.u16(0);
    body.u8(2); // the lower pane is active
    body.u8(0);
    body.end();
    body.begin(Selection);
    body.u8(2);
    body.u16(headerRows);
    body.u16(0);
    body.u16(0);
    body.u16(1);
    body.u16(headerRows);
    body.u16(headerRows);
    body.u8(0);
    body.u8(0);
    body.end();
    mergeBand(body, WorkbookSheet::columnCount);
    body.begin(Eof);
    body.end();
}

// The quality sheet's columns: the row captions, then one per column caption; at least two for the figures.
int qualityColumns(const QualityTable& table)
{
    return std::max<int>(2, 1 + int(table.columnCaptions.size()));
}

// The rows above the counts: the title, a blank row, the captions.
constexpr int qualityHeaderRows = 3;

int qualityRows(const QualityTable& table)
{
    // The counts, the weight and points rows, a blank row, the figures.
    return qualityHeaderRows + int(table.rowCaptions.size()) + 3 + int(table.figures.size());
}

// Column widths in characters of the default font, so that the captions read without wrapping where they can.
QList<double> qualityChars(const QualityTable& table, int columns)
{
    // Bold letters are about a tenth wider; a cell keeps about a character of margin each side.
    const auto fit = [](const QString& text, bool bold) {
        return double(text.size()) * (bold ? 1.1 : 1.0) + 2.0;
    };
    double first = fit(table.cornerCaption, true);
    for (qsizetype r = 0; r < table.rowCaptions.size(); ++r)
        first = std::max(first, fit(table.rowCaptions[r], r + 1 == table.rowCaptions.size()));
    first = std::max({first, fit(table.weightCaption, false), fit(table.pointsCaption, false)});
    for (const QualityFigure& figure : table.figures)
        first = std::max(first, fit(figure.caption, false));
    QList<double> chars{std::clamp(first, 10.0, 60.0)};
    for (int c = 1; c < columns; ++c) {
        // A long severity name wraps onto a second caption line rather than widening every column.
        double width = std::clamp(fit(table.columnCaptions.value(c - 1), true), 10.0, 24.0);
        if (c == 1) {
            for (const QualityFigure& figure : table.figures)
                width = std::max(width, std::min(40.0, fit(figure.text, false)));
        }
        chars.append(width);
    }
    return chars;
}

// The quality sheet from its BOF to its EOF: the title band, the counts by type and severity with their totals,
// the weights and penalty points, then the figures; every count and figure that is a number as a number.
void qualitySheet(WorkbookStream& body, WorkbookStrings& strings, const QualityTable& table, const Measures& measures)
{
    const int columns = qualityColumns(table);
    const auto lastColumn = quint16(columns);
    const QList<double> chars = qualityChars(table, columns);
    double totalChars = 0;
    for (const double c : chars)
        totalChars += c;

    bof(body, 0x0010);
    // Printed on one A4 page: the table is a little wider than a portrait page at full size.
    simple(body, WsBool, 0x05C1); // the default flags and fit to page
    pageSetup(body, false, 1, 1);
    for (int c = 0; c < columns; ++c)
        colInfo(body, quint16(c), quint16(std::lround(chars[c] * 256)));
    dimensions(body, qualityRows(table), lastColumn);

    const QString title = WorkbookWriter::cellText(table.title);
    row(body, 0, measures.band.rowTwips(measures.band.lineCount(title, totalChars)), lastColumn);
    label(body, strings, 0, 0, BandXf, title);
    for (quint16 c = 1; c < columns; ++c)
        blank(body, 0, c, BandXf);

    QStringList captions{WorkbookWriter::cellText(table.cornerCaption)};
    for (int c = 1; c < columns; ++c)
        captions.append(WorkbookWriter::cellText(table.columnCaptions.value(c - 1)));
    int captionLines = 1;
    for (int c = 0; c < columns; ++c)
        captionLines = std::max(captionLines, measures.bold.lineCount(captions[c], chars[c]));
    row(body, 2, measures.bold.rowTwips(captionLines), lastColumn);
    for (quint16 c = 0; c < columns; ++c)
        label(body, strings, 2, c, CaptionXf, captions[c]);

    // A row caption and its numbers; a missing number is a blank cell, so a short row never shifts the others.
    const auto numberRow = [&](int rowIndex, const QString& caption, const QList<qint64>& values, bool total) {
        const QString text = WorkbookWriter::cellText(caption);
        const WorkbookTextMeasure& measure = total ? measures.bold : measures.text;
        row(body, quint16(rowIndex), measure.rowTwips(measure.lineCount(text, chars[0])), lastColumn);
        label(body, strings, quint16(rowIndex), 0, total ? TotalTextXf : TextXf, text);
        for (int c = 1; c < columns; ++c) {
            const bool bold = total || c == int(table.columnCaptions.size());
            const quint16 format = bold ? TotalNumberXf : NumberXf;
            if (c - 1 < values.size())
                number(body, quint16(rowIndex), quint16(c), format, double(values[c - 1]));
            else
                blank(body, quint16(rowIndex), quint16(c), format);
        }
    };
    int r = qualityHeaderRows;
    for (qsizetype i = 0; i < table.rowCaptions.size(); ++i, ++r)
        numberRow(r, table.rowCaptions[i], table.counts.value(i), i + 1 == table.rowCaptions.size());
    numberRow(r++, table.weightCaption, table.weights, false);
    numberRow(r++, table.pointsCaption, table.points, false);

    ++r;
    for (const QualityFigure& figure : table.figures) {
        const QString caption = WorkbookWriter::cellText(figure.caption);
        const QString text = WorkbookWriter::cellText(figure.text);
        const int lines = std::max(measures.text.lineCount(caption, chars[0]),
                                   figure.number ? 1 : measures.text.lineCount(text, chars[1]));
        row(body, quint16(r), measures.text.rowTwips(lines), lastColumn);
        label(body, strings, quint16(r), 0, TextXf, caption);
        if (figure.number && std::isfinite(*figure.number))
            number(body, quint16(r), 1, NumberXf, *figure.number);
        else
            label(body, strings, quint16(r), 1, TextXf, text);
        ++r;
    }

    // Shown when chosen, but neither selected nor active: the workbook opens on the error sheet.
    body.begin(Window2);
    body.u16(0x00B6);
    body.u16(0);
    body.u16(0);
    body.u16(0x40); // automatic grid line colour
    body.u16(0);
    body.u16(0);
    body.u16(0);
    body.u32(0);
    body.end();
    mergeBand(body, lastColumn);
    body.begin(Eof);
    body.end();
}

void boundSheet(WorkbookStream& book, QList<qsizetype>& offsets, const QString& name)
{
    book.begin(BoundSheet);
    offsets.append(book.size());
    book.u32(0); // patched once the globals are complete: where the sheet's BOF starts
    book.u16(0); // visible worksheet
    book.shortString(name);
    book.end();
}

// The error sheet's band and caption rows as its print titles: the built-in name Print_Titles, local to the
// first sheet, over rows 1 and 2 of all columns, referred to through this workbook's own sheet table.
void printTitles(WorkbookStream& book, quint16 sheets)
{
    book.begin(SupBook);
    book.u16(sheets);
    book.u16(0x0401); // the references are to this workbook
    book.end();
    book.begin(ExternSheet);
    book.u16(1);
    book.u16(0); // the one SUPBOOK above
    book.u16(0); // first and last sheet: the error sheet
    book.u16(0);
    book.end();
    book.begin(Name);
    book.u16(0x0020); // built-in
    book.u8(0); // no shortcut key
    book.u8(1); // the name is one built-in code
    book.u16(11); // formula size
    book.u16(0);
    book.u16(1); // local to the first sheet, counted from 1
    book.u8(0);
    book.u8(0);
    book.u8(0);
    book.u8(0);
    book.u8(0); // the name's characters are 8-bit
    book.u8(0x07); // Print_Titles
    book.u8(0x3B); // an area over sheets (tArea3d)
    book.u16(0); // the EXTERNSHEET entry
    book.u16(0); // rows 1 to 2
    book.u16(headerRows - 1);
    book.u16(0); // columns A to IV, absolute
    book.u16(0x00FF);
    book.end();
}

QByteArray buildWorkbook(const WorkbookSheet& sheet, const QualityTable* quality, QString* error)
{
    const auto fail = [error](const QString& cause) {
        if (error)
            *error = cause;
        return QByteArray();
    };
    if (sheet.rows.size() > WorkbookWriter::maxRows - headerRows)
        return fail(QStringLiteral("A workbook sheet holds at most %1 errors; the list has %2.")
                        .arg(WorkbookWriter::maxRows - headerRows)
                        .arg(sheet.rows.size()));
    if (quality && (qualityRows(*quality) > WorkbookWriter::maxRows || qualityColumns(*quality) > 256))
        return fail(QStringLiteral("The quality table is larger than a workbook sheet."));

    // The sheets first, so the shared strings are known when the globals are written before them; the error
    // sheet before the quality sheet, so its cells refer to the same strings as in a workbook without it.
    WorkbookStrings strings;
    WorkbookStream body;
    body.reserve(64 + qsizetype(sheet.rows.size()) * 120);
    const Measures measures;
    errorSheet(body, strings, sheet, measures);
    const qsizetype errorSheetSize = body.size();
    if (quality)
        qualitySheet(body, strings, *quality, measures);

    WorkbookStream book;
    book.reserve(4096 + strings.byteSize() + body.size());
    bof(book, 0x0005);
    simple(book, Codepage, 1200); // UTF-16
    book.begin(Window1);
    book.u16(0x01E0);
    book.u16(0x005A);
    book.u16(0x3FCF);
    book.u16(0x2A4E);
    book.u16(0x0038); // horizontal and vertical scroll bars, sheet tabs
    book.u16(0); // the error sheet is the active one
    book.u16(0);
    book.u16(1); // and the only one selected
    book.u16(0x0258);
    book.end();
    simple(book, DateMode, 0);
    for (int i = 0; i < 4; ++i)
        font(book, 200, false);
    font(book, 200, true);
    font(book, 240, true);
    for (int i = 0; i < 15; ++i)
        xf(book, true, {});
    xf(book, false, {});
    xf(book, false, {.font = bandFont, .horizontal = 1, .vertical = 1, .wrap = true, .fill = paleBlue});
    xf(book, false, {.font = boldFont, .horizontal = 2, .vertical = 1, .wrap = true, .borders = true, .fill = silver});
    xf(book, false, {.horizontal = 1, .vertical = 0, .wrap = true, .borders = true});
    xf(book, false, {.horizontal = 2, .vertical = 0, .borders = true});
    if (quality) {
        xf(book, false, {.horizontal = 3, .vertical = 0, .borders = true});
        xf(book, false, {.font = boldFont, .horizontal = 3, .vertical = 0, .borders = true});
        xf(book, false, {.font = boldFont, .horizontal = 1, .vertical = 0, .wrap = true, .borders = true});
    }
    book.begin(Style);
    book.u16(0x8000); // built-in style on style format 0
    book.u8(0); // Normal
    book.u8(0xFF);
    book.end();
    QList<qsizetype> offsets;
    const QString errorSheetName = WorkbookWriter::sheetName(sheet.sheetName);
    boundSheet(book, offsets, errorSheetName);
    if (quality) {
        // Sheet names are unique in a workbook, ignoring case.
        QString name = WorkbookWriter::sheetName(quality->title);
        if (name.compare(errorSheetName, Qt::CaseInsensitive) == 0)
            name = WorkbookWriter::sheetName(name.left(29) + QStringLiteral(" 2"));
        boundSheet(book, offsets, name);
    }
    printTitles(book, quality ? 2 : 1);
    strings.write(book);
    book.begin(Eof);
    book.end();
    book.patchU32(offsets[0], quint32(book.size()));
    if (quality)
        book.patchU32(offsets[1], quint32(book.size() + errorSheetSize));

    book.append(body.bytes());
    // Some programs refuse a workbook stream kept in the compound file's small-block area.
    book.padTo(4096);
    return WorkbookContainer::build(book.bytes(), WorkbookWriter::cellText(sheet.title), error);
}

QString writeWorkbook(const QString& path, const WorkbookSheet& sheet, const QualityTable* quality)
{
    QString error;
    const QByteArray bytes = buildWorkbook(sheet, quality, &error);
    if (bytes.isEmpty())
        return error.isEmpty() ? QStringLiteral("The workbook could not be built.") : error;
    return SafeFile::write(path, bytes,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
}

} // namespace

QByteArray WorkbookWriter::build(const WorkbookSheet& sheet, QString* error)
{
    return buildWorkbook(sheet, nullptr, error);
}

QByteArray WorkbookWriter::build(const WorkbookSheet& sheet, const QualityTable& quality, QString* error)
{
    return buildWorkbook(sheet, &quality, error);
}

QString WorkbookWriter::write(const QString& path, const WorkbookSheet& sheet)
{
    return writeWorkbook(path, sheet, nullptr);
}

QString WorkbookWriter::write(const QString& path, const WorkbookSheet& sheet, const QualityTable& quality)
{
    return writeWorkbook(path, sheet, &quality);
}
