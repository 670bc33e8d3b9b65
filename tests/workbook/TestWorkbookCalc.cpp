// The exported workbook as a client of the reviewer reads and prints it: converted to PDF by LibreOffice Calc
// (headless, with a profile of its own) and read back with pdftotext.
#include "WorkbookWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace {

// One word as pdftotext reports it: its text and its box in points from the page's top-left
// corner, the y axis growing downwards.
struct Word
{
    QString text;
    QRectF box;
};

struct Page
{
    // Page size in points, so checks such as height() - 60 measure up from the bottom edge.
    QSizeF size;
    QList<Word> words;

    // Returns the first word whose text matches exactly, or nullptr when none does. The pointer
    // points into words, so it stays valid only while that list is not changed.
    const Word* find(const QString& text) const
    {
        for (const Word& word : words) {
            if (word.text == text)
                return &word;
        }
        return nullptr;
    }
};

// Serve both as the captions written into the sheet and as the text each printed page must show,
// so the two cannot drift apart.
const QStringList englishCaptions{QStringLiteral("Source Text"),       QStringLiteral("Target Text"),
                                  QStringLiteral("Replaced with"),     QStringLiteral("Type of Error"),
                                  QStringLiteral("Severity"),          QStringLiteral("Recurrence"),
                                  QStringLiteral("Reviewer's Comment")};
const QStringList russianCaptions{QStringLiteral("Исходный текст"),
                                  QStringLiteral("Текст перевода"),
                                  QStringLiteral("Текст после редактирования"),
                                  QStringLiteral("Тип ошибки"),
                                  QStringLiteral("Серьезность ошибки"),
                                  QStringLiteral("Повторяемость"),
                                  QStringLiteral("Комментарий редактора")};

// A list that runs over more than one printed page, its second error a passage of many wrapped lines that begins
// and ends with a marker word, followed by an error whose source is a third marker.
WorkbookSheet sheet(bool russian, const QString& passage, const QString& marker)
{
    WorkbookSheet result;
    result.title
        = russian ? QStringLiteral("Годовой отчёт 2025.docx - Word") : QStringLiteral("Annual report 2025.docx - Word");
    result.sheetName = russian ? QStringLiteral("Перечень ошибок") : QStringLiteral("List of errors");
    result.captions = russian ? russianCaptions : englishCaptions;
    // These add up to 910 in WorkbookWriter's units, yet every column must still fit across each
    // landscape page.
    result.widths = {180, 177, 178, 98, 84, 61, 132};
    // Only the Russian sheet overrides the words printed for recurrence; the English one keeps
    // WorkbookSheet's own defaults, which the tests expect to read as Yes and No.
    if (russian) {
        result.yes = QStringLiteral("Да");
        result.no = QStringLiteral("Нет");
    }
    const QString type = russian ? QStringLiteral("Точность") : QStringLiteral("Accuracy");
    const QString severity = russian ? QStringLiteral("Критичная") : QStringLiteral("Critical");
    // The target mixes Cyrillic and CJK text in one cell.
    result.rows.append({QStringLiteral("Heat exchanger"), QStringLiteral("Тепловой обменник 热交换器"),
                        QStringLiteral("Теплообменник"), type, severity, true, QString()});
    result.rows.append({passage, QStringLiteral("short"), QString(), type, severity, false, QString()});
    result.rows.append({marker, QStringLiteral("short"), QString(), type, severity, true, QString()});
    // Seventy numbered rows push the list onto more pages. Their recurrence values cycle by i % 3:
    // i = 0 gives true, i = 1 gives false and i = 2 gives an empty value. That yields 24 true, 23
    // false and 23 empty cells, plus the three fixed rows above.
    for (int i = 0; i < 70; ++i) {
        result.rows.append({QStringLiteral("Row %1").arg(i), QStringLiteral("Строка %1").arg(i), QString(), type,
                            severity, i % 3 == 2 ? std::nullopt : std::optional<bool>(i % 3 == 0), QString()});
    }
    return result;
}

// Numbers each copy of sentence through its %1, from 1 to count, and joins them. trimmed() drops
// the trailing space of the last Latin or Cyrillic sentence, so the caller's " END…" marker
// follows after a single space. The CJK sentence has no spaces, so nothing is trimmed there.
QString repeated(const QString& sentence, int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += sentence.arg(i);
    return text.trimmed();
}

// Returns the program's standard output. It returns an empty array if the program fails to start,
// times out, crashes or exits non-zero, logging its stderr in those cases.
QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << "failed:" << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// The pages of a PDF with every word and its box, in points from the top-left corner, as pdftotext reads them.
QList<Page> readPages(const QString& pdf)
{
    QList<Page> pages;
    // With -bbox and "-" as output, pdftotext writes XHTML to stdout. In it, page elements carry
    // width and height, and word elements carry xMin, yMin, xMax and yMax. If run() fails, the
    // reader sees no elements and an empty list comes back.
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            pages.append(
                {QSizeF(a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble()), {}});
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().words.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// Checks only that each space-separated word of text occurs somewhere on the page, not their order
// or adjacency. An empty text yields true.
bool hasAllWords(const Page& page, const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&page](const QString& word) { return page.find(word); });
}

} // namespace

class TestWorkbookCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recurrenceReadsAsWords_data();
    void recurrenceReadsAsWords();
    void printsAcrossOnePageWithTitles_data();
    void printsAcrossOnePageWithTitles();
    void rowsAsTallAsTheirText_data();
    void rowsAsTallAsTheirText();

private:
    // Holds the .xls files, the LibreOffice profile and the PDFs for the whole run.
    QTemporaryDir dir;
    // Filled once by initTestCase under the keys english, russian and chinese, then only read by
    // the test functions.
    QHash<QString, QList<Page>> printed;
};

void TestWorkbookCalc::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVERIFY2(!soffice.isEmpty(), "LibreOffice Calc is needed (libreoffice-calc-nogui, scripts/install-deps)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is needed (poppler-utils, scripts/install-deps)");

    // Each passage is wrapped in START and END markers named after its script, and is followed by
    // a NEXT marker row. rowsAsTallAsTheirText later locates these words on the printed page.
    const QHash<QString, WorkbookSheet> books{
        {QStringLiteral("english"),
         sheet(false,
               QStringLiteral("STARTLATIN ")
                   + repeated(QStringLiteral("Sentence %1 of the source passage says what the pump does. "), 12)
                   + QStringLiteral(" ENDLATIN"),
               QStringLiteral("NEXTLATIN"))},
        {QStringLiteral("russian"),
         sheet(true,
               QStringLiteral("STARTCYRILLIC ")
                   + repeated(QStringLiteral("Предложение %1 исходного абзаца говорит, что делает насос. "), 12)
                   + QStringLiteral(" ENDCYRILLIC"),
               QStringLiteral("NEXTCYRILLIC"))},
        {QStringLiteral("chinese"),
         sheet(false,
               QStringLiteral("STARTCJK ") + repeated(QStringLiteral("第%1句说明了泵的额定功率和安装要求。"), 12)
                   + QStringLiteral(" ENDCJK"),
               QStringLiteral("NEXTCJK"))},
    };
    QStringList files;
    // QHash order is arbitrary, but each .xls and its PDF are named from the same key, so the
    // order does not matter.
    for (auto it = books.begin(); it != books.end(); ++it) {
        files.append(dir.filePath(it.key() + QStringLiteral(".xls")));
        const QString error = WorkbookWriter::write(files.last(), it.value());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // One start of LibreOffice for all files: its first start with a fresh profile is the slow part.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    QProcess convert;
    // Merging stderr into stdout puts LibreOffice's whole output into the failure messages below.
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // On Linux the child gets SIGTERM if the test process dies, so a killed test leaves no soffice
    // running.
    convert.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    convert.start(soffice,
                  QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                              QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), dir.path()}
                      + files);
    QVERIFY(convert.waitForFinished(240000));
    const QByteArray output = convert.readAll();
    QVERIFY2(convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0, output.constData());
    for (auto it = books.begin(); it != books.end(); ++it) {
        // LibreOffice names each PDF after its input's base name in --outdir, so english.xls
        // becomes english.pdf.
        const QString pdf = dir.filePath(it.key() + QStringLiteral(".pdf"));
        QVERIFY2(QFileInfo::exists(pdf), output.constData());
        printed.insert(it.key(), readPages(pdf));
        QVERIFY2(!printed[it.key()].isEmpty(), qPrintable(pdf));
    }
}

void TestWorkbookCalc::recurrenceReadsAsWords_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("English") << QStringLiteral("english") << QStringLiteral("Recurrence") << QStringLiteral("Yes")
                             << QStringLiteral("No");
    QTest::newRow("Russian") << QStringLiteral("russian") << QStringLiteral("Повторяемость") << QStringLiteral("Да")
                             << QStringLiteral("Нет");
}

void TestWorkbookCalc::recurrenceReadsAsWords()
{
    QFETCH(QString, book);
    QFETCH(QString, caption);
    QFETCH(QString, yes);
    QFETCH(QString, no);

    // Only the first page is checked.
    const Page& page = printed[book].first();
    const Word* head = page.find(caption);
    QVERIFY(head);
    // Every word under the caption, within half a column of its centre, is one of the two words.
    int yesCount = 0;
    int noCount = 0;
    for (const Word& word : page.words) {
        // Skipped words are those above or on the caption's baseline, those in the bottom 60 pt
        // where the footer sits, and those whose centre lies more than 15 pt sideways from the
        // caption's. For example, with the caption centred at x = 600, a word centred at 610 is
        // checked while one at 620 is skipped. Empty recurrence cells print nothing, so they pass.
        if (word.box.top() <= head->box.bottom() || word.box.bottom() > page.size.height() - 60
            || qAbs(word.box.center().x() - head->box.center().x()) > 15)
            continue;
        if (word.text == yes)
            ++yesCount;
        else if (word.text == no)
            ++noCount;
        else
            QFAIL(qPrintable(QStringLiteral("\"%1\" in the recurrence column").arg(word.text)));
    }
    // At least five of each rules out a page where one of the two words never appears.
    QVERIFY2(yesCount >= 5 && noCount >= 5, qPrintable(QStringLiteral("%1, %2").arg(yesCount).arg(noCount)));
}

void TestWorkbookCalc::printsAcrossOnePageWithTitles_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("English") << QStringLiteral("english") << englishCaptions;
    QTest::newRow("Russian") << QStringLiteral("russian") << russianCaptions;
}

void TestWorkbookCalc::printsAcrossOnePageWithTitles()
{
    QFETCH(QString, book);
    QFETCH(QStringList, captions);

    const QList<Page>& pages = printed[book];
    QVERIFY2(pages.size() >= 2, "the list fills more than one page");
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        const QByteArray where = "page " + QByteArray::number(i + 1);
        // Landscape A4.
        QVERIFY2(qAbs(page.size.width() - 842) < 2 && qAbs(page.size.height() - 595) < 2, where);
        // All seven captions and the band, on the first page and again on every other.
        for (const QString& caption : captions)
            QVERIFY2(hasAllWords(page, caption), where + ": " + caption.toUtf8());
        QVERIFY2(hasAllWords(page, QStringLiteral("2025.docx - Word")), where);
        // The page number in the footer, below every row.
        QList<Word> bottom;
        for (const Word& word : page.words) {
            // The bottom 72 pt must hold nothing but the page number.
            if (word.box.top() > page.size.height() - 72)
                bottom.append(word);
        }
        // Words are ordered left to right and joined without spaces, so "2", "/", "3" and "2/3"
        // both give "2/3" for page 2 of 3.
        std::sort(bottom.begin(), bottom.end(),
                  [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
        QString footer;
        for (const Word& word : bottom)
            footer += word.text;
        QCOMPARE(footer, QStringLiteral("%1/%2").arg(i + 1).arg(pages.size()));
    }
    // The list runs on to its last row.
    QVERIFY(pages.last().find(QStringLiteral("69")));
}

void TestWorkbookCalc::rowsAsTallAsTheirText_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("script");
    QTest::newRow("Latin") << QStringLiteral("english") << QStringLiteral("LATIN");
    QTest::newRow("Cyrillic") << QStringLiteral("russian") << QStringLiteral("CYRILLIC");
    QTest::newRow("Chinese") << QStringLiteral("chinese") << QStringLiteral("CJK");
}

void TestWorkbookCalc::rowsAsTallAsTheirText()
{
    QFETCH(QString, book);
    QFETCH(QString, script);

    // The passage, its markers and the next row must all land on the first page; otherwise a find
    // returns nullptr and the QVERIFY fails.
    const Page& page = printed[book].first();
    const Word* start = page.find(QStringLiteral("START") + script);
    const Word* end = page.find(QStringLiteral("END") + script);
    const Word* next = page.find(QStringLiteral("NEXT") + script);
    QVERIFY(start && end && next);
    // The END marker's height stands in for one line. For example, with START's top at 100, END's
    // bottom at 190 and a 10 pt line, the passage spans 9 lines and passes.
    const double line = end->box.height();
    const double passageLines = (end->box.bottom() - start->box.top()) / line;
    QVERIFY2(passageLines > 8, qPrintable(QString::number(passageLines)));
    // The next row's text starts below the passage's last line (the row is not cut), and not more than about a
    // line further down (the row is not taller than its text).
    const double gap = next->box.top() - end->box.bottom();
    qInfo("gap %.1f pt, line %.1f pt", gap, line);
    QVERIFY2(
        gap > 0 && gap < 1.5 * line,
        qPrintable(QStringLiteral("gap %1 pt, line %2 pt, passage %3 lines").arg(gap).arg(line).arg(passageLines)));
}

// Builds main() to run the test object's private slots, with initTestCase first.
QTEST_MAIN(TestWorkbookCalc)
#include "TestWorkbookCalc.moc"
