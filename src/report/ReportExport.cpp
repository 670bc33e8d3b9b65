/*
 * Turns a laid-out report into PDF, PNG or SVG bytes and writes them through SafeFile, readable by
 * all and writable by the owner. A PDF holds every page in one file; PNG and SVG make one file per
 * page, named by pagePaths. Each format paints its pages with ReportPainter, scaled from
 * millimetres to the output's units. The PDF bytes Qt writes are then patched: the font text maps
 * are edited in place, then an incremental update appends a fuller information dictionary.
 */
#include "ReportExport.h"

#include "ReportLayout.h"
#include "ReportPainter.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTimeZone>

namespace {
const QString productName = QStringLiteral("Scrivlet");
const QString productVersion = QStringLiteral(SCRIVLET_VERSION);

// A PDF text string in UTF-16 with its byte-order mark, written in hex so no character needs escaping.
QByteArray pdfText(const QString& text)
{
    // Each UTF-16 code unit becomes four uppercase hex digits, so "A" gives <FEFF0041>.
    QByteArray bytes("<FEFF");
    for (QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

QByteArray pdfDate(const QDateTime& when)
{
    // The offset in whole minutes is split into hours and minutes below, so UTC+05:30 ends the
    // date in +05'30'.
    const int offset = when.offsetFromUtc() / 60;
    const char sign = offset < 0 ? '-' : '+';
    return "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + sign
        + QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\''
        + QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + "')";
}

// Qt writes only the title and creator into the document information; the author and subject are added
// by an incremental update that replaces the information dictionary, which every reader honours.
QByteArray withDocumentInfo(const QByteArray& pdf, const QString& title)
{
    // Qt's file ends with one trailer before the last startxref; where either cannot be found, the
    // file is returned unchanged.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer", startxref);
    if (startxref < 0 || trailerAt < 0)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxref - trailerAt));
    // /Size counts the object numbers in use, so it is also the next free number, which the new
    // information object takes.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch root
        = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    // The old cross-reference offset after startxref becomes /Prev, so readers still reach every
    // earlier object.
    const QRegularExpressionMatch previous
        = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(QString::fromLatin1(pdf.mid(startxref, 40)));
    // If any of the three cannot be read, the PDF stays as Qt wrote it.
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
        return pdf;

    const QByteArray number = size.captured(1).toLatin1();
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // The new object's byte offset is kept for its cross-reference entry.
    const qsizetype objectAt = out.size();
    out += number + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Author " + pdfText(productName) + "\n/Subject "
        + pdfText(productName + QStringLiteral(" editor\u2019s report")) + "\n/Creator "
        + pdfText(productName + QLatin1Char(' ') + productVersion) + "\n/Producer "
        + pdfText(productName + QLatin1Char(' ') + productVersion + QStringLiteral(" (Qt ")
                  + QString::fromLatin1(qVersion()) + QLatin1Char(')'))
        + "\n/CreationDate " + pdfDate(QDateTime::currentDateTime()) + "\n>>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // A subsection of one entry for the new object: its offset padded to 10 digits, generation
    // 00000 and in use, ending in CR LF so the entry is the standard 20 bytes.
    out += "xref\n" + number + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n\r\n";
    // The new trailer's /Size grows by one, keeps the same /Root and points /Info at the new
    // object, which replaces the earlier dictionary.
    out += "trailer\n<< /Size " + QByteArray::number(number.toLongLong() + 1) + " /Root " + root.captured(1).toLatin1()
        + " /Info " + number + " 0 R /Prev " + previous.captured(1).toLatin1() + " >>\nstartxref\n"
        + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

// Where a font draws two characters with one glyph, Qt's text map names the lower code: a space reads back as a
// tab, the footer's bullet operator as a middle dot. Name the character the report actually uses, so the PDF's
// text is found by searching for what was printed. Same-length edits: no offset in the file moves.
QByteArray withSearchableText(QByteArray pdf, const ReportDocument& document)
{
    // The dot edit is made only when the report prints the bullet operator and never a real middle
    // dot, as the one map entry serves both.
    bool bulletOperator = false;
    bool middleDot = false;
    for (const ReportPage& page : document.pages) {
        for (const PlacedItem& item : page.items) {
            for (const PlacedLine& line : item.lines) {
                bulletOperator = bulletOperator || line.text.contains(QChar(0x2219));
                middleDot = middleDot || line.text.contains(QChar(0x00B7));
            }
        }
    }
    QList<std::pair<QByteArray, QByteArray>> edits = {{"<0009>", "<0020>"}};
    if (bulletOperator && !middleDot)
        edits.append(std::pair<QByteArray, QByteArray>("<00B7>", "<2219>"));
    // Only the text between each beginbfrange and its endbfrange is edited, so matching bytes
    // elsewhere in the file are untouched; a block with no end stops the scan.
    for (qsizetype at = pdf.indexOf("beginbfrange"); at >= 0; at = pdf.indexOf("beginbfrange", at)) {
        const qsizetype end = pdf.indexOf("endbfrange", at);
        if (end < 0)
            break;
        QByteArray map = pdf.mid(at, end - at);
        for (const auto& [from, to] : edits)
            map.replace(from, to);
        // The block is written back over its own span, and the search resumes after its end.
        pdf.replace(at, map.size(), map);
        at = end;
    }
    return pdf;
}

// Writes paths[i] with bytes(i), making each file's bytes only when it is reached, and stops at
// the first error text; an empty string means every file was written.
QString writeEach(const QStringList& paths, const std::function<QByteArray(qsizetype)>& bytes)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString error = SafeFile::write(paths[i], bytes(i),
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}
} // namespace

QByteArray ReportExport::pdf(const ReportDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(document.margin, document.margin, document.margin, document.margin),
                                         QPageLayout::Millimeter));
        writer.setTitle(document.title);
        writer.setCreator(productName + QLatin1Char(' ') + productVersion);
        QPainter painter;
        // A painter that cannot begin gives empty bytes, which writePdf reports as a failure.
        if (!painter.begin(&writer))
            return QByteArray();
        // ReportPainter works in millimetres at this scale, and the margin is passed as the origin
        // of each page.
        const qreal unitsPerMm = writer.resolution() / 25.4;
        for (qsizetype i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            ReportPainter::paint(painter, document.pages[i], unitsPerMm, QPointF(document.margin, document.margin));
        }
        painter.end();
    }
    return withDocumentInfo(withSearchableText(buffer.data(), document), document.title);
}

QString ReportExport::writePdf(const ReportDocument& document, const QString& path)
{
    const QByteArray bytes = pdf(document);
    if (bytes.isEmpty())
        return QStringLiteral("The PDF could not be made.");
    return SafeFile::write(path, bytes,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
}

QStringList ReportExport::pagePaths(const QString& path, qsizetype pageCount)
{
    // One page keeps the path; more pages get -1, -2 ... before the suffix, so report.png with 3
    // pages gives report-1.png to report-3.png.
    if (pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString stem = path;
    // A name without a suffix gets the number at its end.
    if (!suffix.isEmpty())
        stem.chop(suffix.size() + 1);
    QStringList paths;
    for (qsizetype i = 1; i <= pageCount; ++i)
        paths.append(stem + QLatin1Char('-') + QString::number(i)
                     + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    return paths;
}

QImage ReportExport::pageImage(const ReportDocument& document, qsizetype page, int dpi)
{
    const qreal unitsPerMm = dpi / 25.4;
    // Page size in millimetres times pixels per millimetre: 210 x 297 mm at 96 dpi gives 794 x
    // 1123 pixels.
    QImage image((document.pageSize * unitsPerMm).toSize(), QImage::Format_RGB32);
    // The dpi is stored as dots per metre, so viewers know the printed size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The format has no alpha, and the white fill gives the page its background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportPainter::paint(painter, document.pages.at(page), unitsPerMm);
    painter.end();
    return image;
}

QString ReportExport::writePng(const ReportDocument& document, const QString& path, int dpi)
{
    return writeEach(pagePaths(path, document.pages.size()), [&](qsizetype page) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A page is rendered only when writeEach reaches it, so a failed write stops any further
        // rendering.
        pageImage(document, page, dpi).save(&buffer, "PNG");
        return buffer.data();
    });
}

QByteArray ReportExport::svg(const ReportDocument& document, qsizetype page)
{
    // The size and the view box both use the layout's pixels per millimetre, so one SVG unit is
    // one layout pixel.
    constexpr qreal ppm = ReportLayout::pixelsPerMm;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(96);
    generator.setSize((document.pageSize * ppm).toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), document.pageSize * ppm));
    generator.setTitle(document.title);
    generator.setDescription(productName + QStringLiteral(" editor\u2019s report"));
    QPainter painter(&generator);
    // The page is filled white first, so it is not transparent.
    painter.fillRect(QRectF(QPointF(0, 0), document.pageSize * ppm), Qt::white);
    ReportPainter::paint(painter, document.pages.at(page), ppm);
    painter.end();
    return buffer.data();
}

QString ReportExport::writeSvg(const ReportDocument& document, const QString& path)
{
    return writeEach(pagePaths(path, document.pages.size()), [&](qsizetype page) { return svg(document, page); });
}
