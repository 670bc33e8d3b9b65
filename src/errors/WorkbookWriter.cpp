#include "WorkbookWriter.h"

#include "SafeFile.h"
#include "WorkbookContainer.h"
#include "WorkbookStream.h"
#include "WorkbookStrings.h"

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
    BoolErr = 0x0205,
    Blank = 0x0201,
    Window2 = 0x023E,
    Pane = 0x0041,
    Selection = 0x001D,
    MergedCells = 0x00E5,
};

// Cell formats after the fifteen style formats and the default cell format the format requires.
enum CellXf : quint16
{
    DefaultXf = 15,
    BandXf,
    CaptionXf,
    TextXf,
    BoolXf,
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
constexpr quint16 lineTwips = 255; // one line of the 10-point font
constexpr quint16 bandLineTwips = 320; // one line of the 12-point band font
constexpr int maxRowTwips = 8180; // the tallest row the format allows (409 points)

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
    quint8 horizontal = 0; // 0 general, 1 left, 2 centre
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

void row(WorkbookStream& s, quint16 index, quint16 twips)
{
    s.begin(Row);
    s.u16(index);
    s.u16(0);
    s.u16(WorkbookSheet::columnCount);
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

// Lines a wrapped text takes in a column of the given width in characters; East Asian characters count twice.
int lineCount(const QString& text, double columnChars)
{
    const double perLine = std::max(1.0, columnChars - 1.0);
    int lines = 0;
    double width = 0;
    const auto addParagraph = [&] {
        lines += std::max(1, int(std::ceil(width / perLine)));
    };
    for (const QChar c : text) {
        if (c == u'\n') {
            addParagraph();
            width = 0;
        } else if (!c.isLowSurrogate()) {
            const char16_t u = c.unicode();
            width += (u >= 0x1100
                      && (u <= 0x115F || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                          || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFF60)))
                ? 2.0
                : 1.0;
        }
    }
    addParagraph();
    return lines;
}

quint16 rowTwips(int lines, int lineHeight)
{
    return quint16(std::min(maxRowTwips, std::max(1, lines) * lineHeight));
}

QList<double> columnChars(const QList<int>& widths)
{
    QList<double> proportions;
    double total = 0;
    for (int i = 0; i < WorkbookSheet::columnCount; ++i) {
        const int width = i < widths.size() && widths[i] > 0 ? widths[i] : designWidths[size_t(i)];
        proportions.append(width);
        total += width;
    }
    QList<double> chars;
    for (const double proportion : proportions)
        chars.append(std::clamp(proportion * totalWidthChars / total, 2.0, 255.0));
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

QByteArray WorkbookWriter::build(const WorkbookSheet& sheet, QString* error)
{
    if (sheet.rows.size() > maxRows - headerRows) {
        if (error)
            *error = QStringLiteral("A workbook sheet holds at most %1 errors; the list has %2.")
                         .arg(maxRows - headerRows)
                         .arg(sheet.rows.size());
        return {};
    }
    const QList<double> chars = columnChars(sheet.widths);
    double totalChars = 0;
    for (const double c : chars)
        totalChars += c;

    // The sheet first, so the shared strings are known when the globals are written before it.
    WorkbookStrings strings;
    WorkbookStream body;
    body.reserve(64 + qsizetype(sheet.rows.size()) * 120);
    bof(body, 0x0010);
    for (int c = 0; c < WorkbookSheet::columnCount; ++c)
        colInfo(body, quint16(c), quint16(std::lround(chars[c] * 256)));
    body.begin(Dimensions);
    body.u32(0);
    body.u32(quint32(headerRows + sheet.rows.size()));
    body.u16(0);
    body.u16(WorkbookSheet::columnCount);
    body.u16(0);
    body.end();

    const QString title = cellText(sheet.title);
    row(body, 0, rowTwips(lineCount(title, totalChars * 10.0 / 12.0), bandLineTwips));
    label(body, strings, 0, 0, BandXf, title);
    for (quint16 c = 1; c < WorkbookSheet::columnCount; ++c)
        blank(body, 0, c, BandXf);

    QStringList captions;
    int captionLines = 1;
    for (int c = 0; c < WorkbookSheet::columnCount; ++c) {
        captions.append(cellText(sheet.captions.value(c)));
        // Bold letters are about a tenth wider.
        captionLines = std::max(captionLines, lineCount(captions.back(), chars[c] / 1.1));
    }
    row(body, 1, rowTwips(captionLines, lineTwips));
    for (quint16 c = 0; c < WorkbookSheet::columnCount; ++c)
        label(body, strings, 1, c, CaptionXf, captions[c]);

    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const WorkbookRow& entry = sheet.rows[r];
        const auto rowIndex = quint16(headerRows + r);
        const std::array<QString, WorkbookSheet::columnCount> texts{cellText(entry.source),   cellText(entry.text),
                                                                    cellText(entry.editText), cellText(entry.type),
                                                                    cellText(entry.severity), QString(),
                                                                    cellText(entry.comment)};
        int lines = 1;
        for (int c = 0; c < WorkbookSheet::columnCount; ++c)
            lines = std::max(lines, lineCount(texts[size_t(c)], chars[c]));
        row(body, rowIndex, rowTwips(lines, lineTwips));
        for (quint16 c = 0; c < WorkbookSheet::columnCount; ++c) {
            if (c != 5) {
                label(body, strings, rowIndex, c, TextXf, texts[c]);
            } else if (entry.repeat) {
                cellHead(body, BoolErr, rowIndex, c, BoolXf);
                body.u8(*entry.repeat ? 1 : 0);
                body.u8(0); // a boolean, not an error value
                body.end();
            } else {
                blank(body, rowIndex, c, BoolXf);
            }
        }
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
    body.begin(MergedCells);
    body.u16(1);
    body.u16(0);
    body.u16(0);
    body.u16(0);
    body.u16(WorkbookSheet::columnCount - 1);
    body.end();
    body.begin(Eof);
    body.end();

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
    book.u16(0);
    book.u16(0);
    book.u16(1);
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
    book.begin(Style);
    book.u16(0x8000); // built-in style on style format 0
    book.u8(0); // Normal
    book.u8(0xFF);
    book.end();
    book.begin(BoundSheet);
    const qsizetype sheetOffset = book.size();
    book.u32(0); // patched below: where the sheet's BOF starts
    book.u16(0); // visible worksheet
    book.shortString(sheetName(sheet.sheetName));
    book.end();
    strings.write(book);
    book.begin(Eof);
    book.end();
    book.patchU32(sheetOffset, quint32(book.size()));

    book.append(body.bytes());
    // Some programs refuse a workbook stream kept in the compound file's small-block area.
    book.padTo(4096);
    return WorkbookContainer::build(book.bytes(), title, error);
}

QString WorkbookWriter::write(const QString& path, const WorkbookSheet& sheet)
{
    QString error;
    const QByteArray bytes = build(sheet, &error);
    if (bytes.isEmpty())
        return error.isEmpty() ? QStringLiteral("The workbook could not be built.") : error;
    return SafeFile::write(path, bytes,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
}
