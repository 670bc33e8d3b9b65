/*
 * Checks the report exporter end to end by writing real PDF, PNG and SVG files into one temporary
 * folder and inspecting them from outside. PDFs are read back with the poppler command-line tools:
 * pdfinfo for page size, page count and metadata, pdftotext for searchable text, and pdftoppm for
 * rasterising. Images are judged by counting non-white pixels in fixed millimetre rectangles of an
 * A4 page. initTestCase runs first and checks the folder and the tools. Each test lays out fixture
 * input through ReportLayout::editorsReport and expects every write call to return an empty string
 * when it succeeds.
 */
#include "ReportExport.h"
#include "ReportLayout.h"
#include "ReportValues.h"

#include "ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Runs a poppler tool and returns what it printed; fails the test when the tool is missing or fails.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A 60 s timeout, a crash or a non-zero exit all count as failure. The empty string returned
    // then makes every later contains() check fail, and the warning logs the tool's own error
    // output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.errorString() << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Sends the text to stdout by passing "-" as the output file. Page 0 means the whole file;
// otherwise -f and -l both name the page, counted from 1, so only that page is extracted. Layout
// mode keeps a table row's cells on one line, which the regular expressions in
// pdfHoldsTheQualitySection depend on.
QString pdfText(const QString& path, int page = 0, bool layout = false)
{
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

// The share of pixels in a rectangle (mm from the page's corner) that are not white.
qreal inkIn(const QImage& image, const QRectF& mm)
{
    // Pixels per millimetre, from the image width against the 210 mm of A4. For example, a
    // 1240-pixel-wide image gives about 5.9 px/mm, so a 61 mm logo spans about 360 pixels.
    const qreal scale = image.width() / 210.0;
    // toAlignedRect rounds outwards, so partly covered pixels count. The intersection with
    // image.rect() clips rectangles that run past the page, so the loops never read outside the
    // image.
    const QRect area = QRectF(mm.topLeft() * scale, mm.size() * scale).toAlignedRect() & image.rect();
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A grey level below 200 of 255 counts as ink, so nearly white antialiased edges do
            // not.
            if (qGray(image.pixel(x, y)) < 200)
                ++ink;
        }
    }
    // An empty area yields 0 instead of a division by zero.
    return area.isEmpty() ? 0 : qreal(ink) / (area.width() * area.height());
}

// Used for direct rendering, for written PNGs and for poppler's rendering, so every path must put
// the letterhead and chart at the same millimetre positions whatever the resolution.
void checkLetterheadAndChart(const QImage& page)
{
    QVERIFY(!page.isNull());
    // The page must have A4 proportions. For example, a width of 1240 × 297 / 210 gives 1753.7,
    // which rounds to 1754.
    QCOMPARE(qRound(page.width() * 297.0 / 210), page.height());
    // The logo in the letterhead, the chart in its frame, and nothing beside the logo.
    QVERIFY2(inkIn(page, QRectF(10, 10, 61, 22)) > 0.05, "the letterhead's logo");
    QVERIFY2(inkIn(page, QRectF(16, 88, 182, 42)) > 0.05, "the chart");
    // Exact zero is required: the strip right of the logo, and on the next line the top 9 mm above
    // the margin, must hold no ink at all.
    QCOMPARE(inkIn(page, QRectF(80, 11, 110, 20)), 0.0);
    QCOMPARE(inkIn(page, QRectF(0, 0, 210, 9)), 0.0);
}
} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfHoldsEveryText_data();
    void pdfHoldsEveryText();
    void pdfHoldsTheQualitySection_data();
    void pdfHoldsTheQualitySection();
    void footerOnEveryPdfPage();
    void pageRendersLetterheadAndChart();
    void pngAndSvgPages();
    void failedWriteIsReported();

private:
    // Shared by all tests and removed with the test object. Each test writes files under its own
    // names so that they do not overwrite one another.
    QTemporaryDir dir;
};

void TestReportExport::initTestCase()
{
    QVERIFY(dir.isValid());
    // This only checks that the tools can be found; run() still reports any failure when they are
    // actually started.
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils (scripts/install-deps) must be installed");
}

void TestReportExport::pdfHoldsEveryText_data()
{
    // Rows pass the language as an integer, which the test casts back to Language.
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QStringList>("chartTexts");
    QTest::newRow("Russian") << 0
                             << QStringList{QStringLiteral("Количество значимых нажатий в минуту"),
                                            QStringLiteral("Нажатия"), QStringLiteral("Минуты")};
    QTest::newRow("English") << 1
                             << QStringList{QStringLiteral("Number of useful keystrokes per minute"),
                                            QStringLiteral("Keystrokes"), QStringLiteral("Minutes")};
}

void TestReportExport::pdfHoldsEveryText()
{
    QFETCH(qint32, language);
    QFETCH(QStringList, chartTexts);
    // The fixture's chart is replaced next by one drawn from a fixed series with the data row's
    // own titles, so those titles can be searched for in the PDF.
    ReportInput input = ReportFixture::input(static_cast<Language>(language), ReportFixture::threeErrors());
    // The chart stays vector: its titles are text in the PDF too.
    input.chart = ReportChart::picture({0, 12, 40, 7}, {chartTexts.at(0), chartTexts.at(1), chartTexts.at(2)});
    const ReportDocument document = ReportLayout::editorsReport(input);
    // The language number is part of the file name, so each data row keeps its own file.
    const QString path = dir.filePath(QStringLiteral("report-%1.pdf").arg(language));
    // writePdf returns an error message, empty on success.
    QCOMPARE(ReportExport::writePdf(document, path), QString());

    // A4 is 595 × 842 points, possibly with fractions. The Title check includes the newline, so a
    // mere prefix of the document name would not match.
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)"))),
        qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page rot:\\s+0\\n"))));
    QVERIFY2(info.contains(QStringLiteral("Title:           ") + input.figures.document + QLatin1Char('\n')),
             qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("Author:          Scrivlet\n")));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Scrivlet editor\u2019s report\\n"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Scrivlet "))));

    // Text that a reader can search: every value line, every error text, whatever its script.
    const QString text = pdfText(path);
    const ReportValues values(input.figures);
    QStringList expected;
    // Values are looked up by key in a ReportValues built on the same figures the layout used.
    // value() is dereferenced, so each key must exist.
    for (const char* name :
         {"header", "doc", "textsize", "doctime", "speed", "clicks", "estimate", "comment", "ErrorsTitle"})
        expected.append(*values.value(QString::fromLatin1(name)));
    // The footer value separates its lines with carriage returns, and pdftotext prints them as
    // separate lines, so each line is searched for alone.
    expected += values.value(QStringLiteral("Footer"))->split(QLatin1Char('\r'));
    // Every field of every error row, whatever its script.
    for (const ReportRow& row : input.rows) {
        for (const QString& field : row)
            expected.append(field);
    }
    expected += chartTexts;
    for (const QString& line : expected)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
}

void TestReportExport::pdfHoldsTheQualitySection_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("countRow"); // the terminology row as a reader lays it out
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("Russian") << 0 << true << QStringLiteral("Терминология\\s+0\\s+13\\s+0\\s+0\\s+13\\n")
                             << QStringLiteral("Баллов на 1000 знаков\\s+3,59\\n")
                             << QStringLiteral("Итог\\s+Не принято\\n");
    QTest::newRow("English") << 1 << true << QStringLiteral("Terminology\\s+0\\s+13\\s+0\\s+0\\s+13\\n")
                             << QStringLiteral("Points per 1,000 characters\\s+3\\.59\\n")
                             << QStringLiteral("Verdict\\s+Fail\\n");
    QTest::newRow("Russian, left out") << 0 << false << QString() << QString() << QString();
    QTest::newRow("English, left out") << 1 << false << QString() << QString() << QString();
}

void TestReportExport::pdfHoldsTheQualitySection()
{
    QFETCH(qint32, language);
    QFETCH(bool, shown);
    QFETCH(QString, countRow);
    QFETCH(QString, score);
    QFETCH(QString, verdict);
    ReportInput input = ReportFixture::input(static_cast<Language>(language), ReportFixture::threeErrors());
    const QualityTable table = ReportFixture::quality(static_cast<Language>(language));
    input.quality = table;
    // The language and the shown flag both go into the file name, so the four data rows write four
    // files.
    const QString path = dir.filePath(QStringLiteral("quality-%1-%2.pdf").arg(language).arg(shown));
    // The second argument of editorsReport decides whether the quality section is printed.
    QCOMPARE(ReportExport::writePdf(ReportLayout::editorsReport(input, shown), path), QString());

    // Layout mode keeps each table row on one line, with its cells separated by runs of spaces
    // that the \s+ in the patterns absorb.
    const QString text = pdfText(path, 0, true);
    // The error table is there either way.
    QVERIFY2(text.contains(*ReportValues(input.figures).value(QStringLiteral("ErrorsTitle"))), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Main gear")));
    // Texts that only the section prints.
    for (const QString& own : {table.title, table.cornerCaption, table.pointsCaption})
        QCOMPARE(text.contains(own), shown);
    // With the section left out, only its absence is checked.
    if (!shown)
        return;
    QStringList captions{table.weightCaption};
    captions += table.columnCaptions;
    captions += table.rowCaptions;
    // Captions are checked word by word, because wrapping can put each word on a line of its own.
    for (const QString& caption : captions) {
        // A caption that wraps in its cell comes out as one line per part.
        for (const QString& part : caption.split(QLatin1Char(' ')))
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
    }
    // The count row, score and verdict patterns come from the data row; each is a regular
    // expression matched against the layout text.
    for (const QString& pattern : {countRow, score, verdict})
        QVERIFY2(text.contains(QRegularExpression(pattern)), qPrintable(pattern + QStringLiteral(" not in:\n") + text));
}

void TestReportExport::footerOnEveryPdfPage()
{
    // 120 short rows lay out to at least two pages, as the next line checks.
    const ReportDocument document
        = ReportLayout::editorsReport(ReportFixture::input(Language::Russian, ReportFixture::shortRows(120)));
    QVERIFY(document.pages.size() >= 2);
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    QCOMPARE(ReportExport::writePdf(document, path), QString());

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // The PDF has exactly as many pages as the laid-out document.
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(document.pages.size()))));
    const QStringList footer = ReportValues::footer(Language::Russian).split(QLatin1Char('\r'));
    // The footer has two lines, and every page must show both.
    QCOMPARE(footer.size(), 2);
    for (int page = 1; page <= document.pages.size(); ++page) {
        const QString text = pdfText(path, page);
        for (const QString& line : footer)
            QVERIFY2(text.contains(line), qPrintable(QStringLiteral("page %1: ").arg(page) + line));
        // The Russian error-list title appears on page 1 only; later pages continue the table
        // without it.
        QCOMPARE(text.contains(QStringLiteral("Перечень ошибок")), page == 1);
    }
    // The 120th row's source text is on the last page, so no row is lost across the page breaks.
    QVERIFY(pdfText(path, document.pages.size()).contains(QStringLiteral("source 120")));
}

void TestReportExport::pageRendersLetterheadAndChart()
{
    const ReportDocument document
        = ReportLayout::editorsReport(ReportFixture::input(Language::English, ReportFixture::threeErrors()));
    // Drawn straight onto an image...
    checkLetterheadAndChart(ReportExport::pageImage(document, 0, 96));
    // The same checks at 96 and at 200 dpi show that the millimetre positions hold at two scales.
    checkLetterheadAndChart(ReportExport::pageImage(document, 0, 200));

    // ...and as a reader draws the PDF, where pictures play back at the writer's resolution.
    const QString path = dir.filePath(QStringLiteral("render.pdf"));
    QCOMPARE(ReportExport::writePdf(document, path), QString());
    const QString prefix = dir.filePath(QStringLiteral("render"));
    // This writes one image at 72 dpi named prefix.png, because of -singlefile. If that fails, the
    // image loaded below is null and checkLetterheadAndChart rejects it.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), path,
         prefix});
    checkLetterheadAndChart(QImage(prefix + QStringLiteral(".png")));
}

void TestReportExport::pngAndSvgPages()
{
    const ReportDocument one
        = ReportLayout::editorsReport(ReportFixture::input(Language::English, ReportFixture::threeErrors()));
    const ReportDocument many
        = ReportLayout::editorsReport(ReportFixture::input(Language::English, ReportFixture::shortRows(120)));
    QVERIFY(many.pages.size() >= 2);

    QCOMPARE(ReportExport::writePng(one, dir.filePath(QStringLiteral("one.png"))), QString());
    QImage png(dir.filePath(QStringLiteral("one.png")));
    QCOMPARE(png.size(), QSize(1240, 1754)); // A4 at 150 dpi
    checkLetterheadAndChart(png);

    // For a document of several pages, writePng and writeSvg write one file per page, named name-1
    // … name-N before the extension, instead of the given name.
    QCOMPARE(ReportExport::writePng(many, dir.filePath(QStringLiteral("many.png"))), QString());
    QCOMPARE(ReportExport::writeSvg(many, dir.filePath(QStringLiteral("many.svg"))), QString());
    for (int page = 1; page <= many.pages.size(); ++page) {
        QVERIFY(!QImage(dir.filePath(QStringLiteral("many-%1.png").arg(page))).isNull());
        QFile svg(dir.filePath(QStringLiteral("many-%1.svg").arg(page)));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(svg.readAll());
        QVERIFY(content.contains(QStringLiteral("<svg")));
        // Every error row's source text starts with "source", so each SVG page must carry some row
        // text.
        QVERIFY(content.contains(QStringLiteral("source")));
    }
    // Neither the bare name nor a page past the last one is written.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("many.png"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("many-%1.png").arg(many.pages.size() + 1))));
    // pagePaths builds those names: a base of /x/report with 2 pages gives /x/report-1 and
    // /x/report-2.
    QCOMPARE(ReportExport::pagePaths(QStringLiteral("/x/report"), 2),
             QStringList({QStringLiteral("/x/report-1"), QStringLiteral("/x/report-2")}));
}

void TestReportExport::failedWriteIsReported()
{
    // An empty error list still lays out a document to write.
    const ReportDocument document = ReportLayout::editorsReport(ReportFixture::input(Language::English, {}));
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/report"));
    // Each writer must return a message when the target folder does not exist.
    QVERIFY(!ReportExport::writePdf(document, missing + QStringLiteral(".pdf")).isEmpty());
    QVERIFY(!ReportExport::writePng(document, missing + QStringLiteral(".png")).isEmpty());
    QVERIFY(!ReportExport::writeSvg(document, missing + QStringLiteral(".svg")).isEmpty());
    // None of the writers creates the missing folders.
    QVERIFY(!QDir(dir.filePath(QStringLiteral("no"))).exists());
}

QTEST_MAIN(TestReportExport)
#include "TestReportExport.moc"
