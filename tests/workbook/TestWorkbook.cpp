#include "QualityScore.h"
#include "QualityTable.h"
#include "WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>

#include <csignal>
#include <sys/resource.h>

Q_DECLARE_METATYPE(WorkbookSheet)
Q_DECLARE_METATYPE(QualityTable)

namespace {

// xlrd's cell types.
constexpr int emptyCell = 0;
constexpr int textCell = 1;
constexpr int numberCell = 2;
constexpr int booleanCell = 4;
constexpr int blankCell = 6;

const QList<int> designWidths{180, 177, 178, 98, 84, 61, 132};

WorkbookSheet englishSheet(const QList<WorkbookRow>& rows)
{
    return {QStringLiteral("Annual report 2025.docx - Word"),
            QStringLiteral("List of errors"),
            {QStringLiteral("Source Text"), QStringLiteral("Target Text"), QStringLiteral("Replaced with"),
             QStringLiteral("Type of Error"), QStringLiteral("Severity"), QStringLiteral("Recurrence"),
             QStringLiteral("Reviewer's Comment")},
            designWidths,
            rows};
}

WorkbookSheet russianSheet(const QList<WorkbookRow>& rows)
{
    return {QStringLiteral("Годовой отчёт 2025.docx - Word"),
            QStringLiteral("Перечень ошибок"),
            {QStringLiteral("Исходный текст"), QStringLiteral("Текст перевода"),
             QStringLiteral("Текст после редактирования"), QStringLiteral("Тип ошибки"),
             QStringLiteral("Серьезность ошибки"), QStringLiteral("Повторяемость"),
             QStringLiteral("Комментарий редактора")},
            designWidths,
            rows,
            QStringLiteral("Да"),
            QStringLiteral("Нет")};
}

// A passage of the given length from a repeated phrase; one shorter where the cut would split a surrogate pair.
QString passage(const QString& phrase, int length)
{
    QString text;
    while (text.size() < length)
        text += phrase;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

struct Expected
{
    int type;
    QJsonValue value;
};

Expected textOrBlank(const QString& text)
{
    return text.isEmpty() ? Expected{blankCell, QString()} : Expected{textCell, text};
}

// The grid the file must show: the band row, the captions, one row per error.
QList<QList<Expected>> expectedGrid(const WorkbookSheet& sheet)
{
    QList<QList<Expected>> grid;
    QList<Expected> band{textOrBlank(sheet.title)};
    while (band.size() < 7)
        band.append({blankCell, QString()});
    grid.append(band);
    QList<Expected> captions;
    for (const QString& caption : sheet.captions)
        captions.append(textOrBlank(caption));
    grid.append(captions);
    for (const WorkbookRow& row : sheet.rows) {
        grid.append(
            {textOrBlank(row.source), textOrBlank(row.text), textOrBlank(row.editText), textOrBlank(row.type),
             textOrBlank(row.severity),
             row.repeat ? Expected{textCell, *row.repeat ? sheet.yes : sheet.no} : Expected{blankCell, QString()},
             textOrBlank(row.comment)});
    }
    return grid;
}

// The quality sheet as it must read: the title band, a blank row, the captions, the counts with their totals, the
// weights (none under the total) and points, a blank row, then each figure's caption and its number or text.
QList<QList<Expected>> expectedQualityGrid(const QualityTable& table)
{
    const qsizetype columns = std::max<qsizetype>(2, 1 + table.columnCaptions.size());
    const auto padded = [columns](QList<Expected> row) {
        while (row.size() < columns)
            row.append({emptyCell, QString()});
        return row;
    };
    QList<QList<Expected>> grid;
    QList<Expected> band{textOrBlank(table.title)};
    while (band.size() < columns)
        band.append({blankCell, QString()});
    grid.append(band);
    grid.append(padded({}));
    QList<Expected> captions{textOrBlank(table.cornerCaption)};
    for (const QString& caption : table.columnCaptions)
        captions.append(textOrBlank(caption));
    grid.append(captions);
    const auto numbers = [columns](const QString& caption, const QList<qint64>& values) {
        QList<Expected> row{textOrBlank(caption)};
        for (const qint64 value : values)
            row.append({numberCell, double(value)});
        while (row.size() < columns)
            row.append({blankCell, QString()});
        return row;
    };
    for (qsizetype r = 0; r < table.rowCaptions.size(); ++r)
        grid.append(numbers(table.rowCaptions[r], table.counts[r]));
    grid.append(numbers(table.weightCaption, table.weights));
    grid.append(numbers(table.pointsCaption, table.points));
    grid.append(padded({}));
    for (const QualityFigure& figure : table.figures)
        grid.append(padded({textOrBlank(figure.caption),
                            figure.number ? Expected{numberCell, *figure.number} : textOrBlank(figure.text)}));
    return grid;
}

// The quality table of a list of errors (type and severity ids) over the planned size, in one language.
QualityTable qualityTable(const QList<std::pair<std::optional<qint32>, std::optional<qint32>>>& errors, qint32 size,
                          Language language)
{
    QList<ErrorRecord> records;
    for (const auto& [type, severity] : errors) {
        ErrorRecord record;
        record.source = QStringLiteral("x");
        record.typeErr = type;
        record.severity = severity;
        records.append(record);
    }
    return QualityScore::of(records, size, QualitySettings())
        .table(language, language == Language::Russian ? QStringLiteral(",") : QStringLiteral("."));
}

// Severity ids: 1 preferential, 2 critical, 3 major, 4 minor; type 4 is grammar, spelling and punctuation.
const QList<std::pair<std::optional<qint32>, std::optional<qint32>>> fiveErrors{{1, 4}, {1, 2}, {4, 4}, {7, 3}, {7, 1}};

// Realistic errors: passages of 150 to 400 characters of mixed Cyrillic and Latin text.
QList<WorkbookRow> manyRows(int count)
{
    const QString phrase = QStringLiteral("Отчёт о проверке перевода (Translation review report), раздел %1: ");
    QList<WorkbookRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString base = phrase.arg(i);
        rows.append({passage(base, 150 + i % 251), passage(base + QStringLiteral("target "), 160 + i % 241),
                     i % 5 == 0 ? QString() : passage(base + QStringLiteral("исправлено "), 170 + i % 231),
                     QStringLiteral("Terminology"), QStringLiteral("Minor"),
                     i % 3 == 0 ? std::nullopt : std::optional<bool>(i % 3 == 1),
                     passage(QStringLiteral("Comment %1; ").arg(i), 150 + i % 97)});
    }
    return rows;
}

} // namespace

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cellsReadBack_data();
    void cellsReadBack();
    void controlCharactersAndMarkupStayText();
    void longTextsAreCut();
    void looksLikeTheGrid();
    void summaryNamesTitleAndApplication();
    void tooManyRowsIsRefused();
    void qualitySheetReadBack_data();
    void qualitySheetReadBack();
    void qualitySheetLeavesErrorSheet();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void failedWriteKeepsEarlierFile();

private:
    QJsonObject readBack(const QString& path);
    QString writeSheet(const WorkbookSheet& sheet, const QString& name);
    void compareGrid(const QJsonObject& sheetJson, const QList<QList<Expected>>& grid);

    QTemporaryDir dir;
};

void TestWorkbook::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFileInfo::exists(QStringLiteral("/usr/bin/python3")),
             "Debian's python3 is needed (scripts/install-deps)");
}

QString TestWorkbook::writeSheet(const WorkbookSheet& sheet, const QString& name)
{
    const QString path = dir.filePath(name);
    const QString error = WorkbookWriter::write(path, sheet);
    if (!error.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("write failed: ") + error), __FILE__, __LINE__);
        return {};
    }
    return path;
}

// Reads the file with xlrd, an independent reader of the format and of the compound file around it.
QJsonObject TestWorkbook::readBack(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WORKBOOK_DUMP_SCRIPT), path});
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("xlrd could not read the file: ")
                                + QString::fromUtf8(python.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        QTest::qFail(qPrintable(parseError.errorString()), __FILE__, __LINE__);
        return {};
    }
    return document.object();
}

void TestWorkbook::compareGrid(const QJsonObject& sheetJson, const QList<QList<Expected>>& grid)
{
    const QJsonArray rows = sheetJson[u"rows"].toArray();
    QCOMPARE(rows.size(), grid.size());
    for (qsizetype r = 0; r < grid.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        QCOMPARE(cells.size(), grid[r].size());
        for (qsizetype c = 0; c < grid[r].size(); ++c) {
            const QJsonObject cell = cells[c].toObject();
            const Expected& expected = grid[r][c];
            const QByteArray where = QByteArray("row ") + QByteArray::number(r) + " column " + QByteArray::number(c);
            QVERIFY2(cell[u"type"].toInt() == expected.type,
                     where + ": type " + QByteArray::number(cell[u"type"].toInt()));
            if (expected.type == booleanCell || expected.type == numberCell) {
                QVERIFY2(cell[u"value"].toDouble() == expected.value.toDouble(),
                         where + ": " + QByteArray::number(cell[u"value"].toDouble()));
            } else if (cell[u"value"].toString() != expected.value.toString()) {
                const QString got = cell[u"value"].toString();
                const QString want = expected.value.toString();
                qsizetype at = 0;
                while (at < got.size() && at < want.size() && got[at] == want[at])
                    ++at;
                QFAIL(where + ": text differs at character " + QByteArray::number(at) + " (lengths "
                      + QByteArray::number(got.size()) + ", " + QByteArray::number(want.size()) + ")");
            }
        }
    }
}

void TestWorkbook::cellsReadBack_data()
{
    QTest::addColumn<WorkbookSheet>("sheet");
    QTest::addColumn<QString>("sheetName");

    QTest::newRow("empty list: band and captions") << englishSheet({}) << QStringLiteral("List of errors");

    QTest::newRow("three errors, names in Russian") << russianSheet(
        {{QStringLiteral("The contract term is two years."), QStringLiteral("Срок договора — год."),
          QStringLiteral("Срок договора — два года."), QStringLiteral("Точность"), QStringLiteral("Критичная"), true,
          QStringLiteral("Искажён смысл")},
         {QStringLiteral("Heat exchanger"), QStringLiteral("Тепловой обменник"), QStringLiteral("Теплообменник"),
          QStringLiteral("Терминология"), QStringLiteral("Незначительная"), false, QString()},
         {QStringLiteral("See Table 2"), QStringLiteral("См. таблицу 2"), QString(), QStringLiteral("Форматирование"),
          QStringLiteral("Преференциальная правка"), std::nullopt, QStringLiteral("Only the link style differs")}})
                                                    << QStringLiteral("Перечень ошибок");

    QTest::newRow("Chinese, Cyrillic and mixed text") << englishSheet(
        {{QStringLiteral("本合同自双方签字之日起生效。"), QStringLiteral("Договор вступает в силу с даты подписания."),
          QStringLiteral("Договор вступает в силу с даты его подписания сторонами."), QStringLiteral("Accuracy"),
          QStringLiteral("Major"), true, QStringLiteral("Mixed: «термин» 术语 term — Ελληνικά, emoji 😀 and ß")},
         {QStringLiteral("泵的额定功率为 5 kW"), QStringLiteral("Номинальная мощность насоса — 5 кВт"),
          QStringLiteral("Номинальная мощность насоса 5 кВт"), QStringLiteral("Style"), QStringLiteral("Preferential"),
          false, QStringLiteral("Ünïcödé Latin-1 only: café")}})
                                                      << QStringLiteral("List of errors");

    // 2000 characters of Cyrillic take 4000 bytes, so a row of them crosses the 8224-byte record limit.
    QTest::newRow("2000-character passages across continuation records") << russianSheet(
        {{passage(QStringLiteral("Исходный абзац с подробным описанием. "), 2000),
          passage(QStringLiteral("Перевод абзаца, довольно длинный. "), 2000),
          passage(QStringLiteral("Latin-1 only, café naïve façade. "), 2000), QStringLiteral("Стилистика"),
          QStringLiteral("Значительная"), true, passage(QStringLiteral("Комментарий "), 2000)},
         {passage(QStringLiteral("ASCII passage of the source text. "), 2000),
          passage(QStringLiteral("中文翻译段落。"), 2000), passage(QStringLiteral("Смешанный text 混合 😀. "), 2000),
          QStringLiteral("Пропуски"), QStringLiteral("Критичная"), std::nullopt, passage(QStringLiteral("x"), 2000)}})
                                                                         << QStringLiteral("Перечень ошибок");

    // Lengths and widths vary so that record boundaries fall inside headers, between characters of both widths
    // and inside surrogate pairs.
    QList<WorkbookRow> shifting;
    for (int i = 0; i < 24; ++i) {
        const QString phrase = i % 2 ? QStringLiteral("Широкий 😀 ") : QStringLiteral("narrow é ");
        shifting.append({passage(phrase, 1990 + i), passage(QStringLiteral("abc"), 1 + i * 83),
                         passage(QStringLiteral("ж"), 2000 - i % 3), QStringLiteral("T"), QStringLiteral("S"),
                         i % 2 == 0, passage(phrase + QString::number(i), 700 + i * 51)});
    }
    QTest::newRow("strings split at shifting offsets") << englishSheet(shifting) << QStringLiteral("List of errors");

    QTest::newRow("10,000 rows") << englishSheet(manyRows(10000)) << QStringLiteral("List of errors");

    WorkbookSheet awkward = russianSheet({});
    awkward.title = passage(QStringLiteral("Очень длинный заголовок документа "), 260);
    awkward.sheetName = QStringLiteral("Errors: [draft] 1/2?*\\ with a very long name");
    QTest::newRow("long title, sheet name with characters a sheet cannot hold")
        << awkward << QStringLiteral("Errors_ _draft_ 1_2___ with a v");
}

void TestWorkbook::cellsReadBack()
{
    QFETCH(WorkbookSheet, sheet);
    QFETCH(QString, sheetName);

    const QString path = writeSheet(sheet, QStringLiteral("list.xls"));
    QVERIFY(!path.isEmpty());
    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    const QJsonArray sheets = book[u"sheets"].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheetJson = sheets[0].toObject();
    QCOMPARE(sheetJson[u"name"].toString(), sheetName);
    compareGrid(sheetJson, expectedGrid(sheet));
    if (QTest::currentTestFailed())
        return;
    // The band spans all seven columns.
    QCOMPARE(sheetJson[u"merged"].toArray(), QJsonArray({QJsonArray({0, 1, 0, 7})}));
}

void TestWorkbook::controlCharactersAndMarkupStayText()
{
    WorkbookRow row;
    row.source = QStringLiteral("<b>bold</b> &amp; <script>alert(1)</script> {\\rtf1 x}");
    row.text = QStringLiteral("=SUM(A1:A2)");
    row.editText = QStringLiteral("+1-2 @cell 'quoted");
    row.type = QStringLiteral("line\r\nbreak\rold mac\nunix\ttab");
    row.severity = QString(QChar(0)) + QStringLiteral("nul, bell\a, escape\x1b, unit\x1f, delete\x7f");
    row.repeat = false;
    row.comment = QStringLiteral("<?xml version=\"1.0\"?><row/> half a pair: ") + QChar(0xD83D)
        + QStringLiteral(" and ") + QChar(0xDE00);
    const QString path = writeSheet(englishSheet({row}), QStringLiteral("markup.xls"));
    QVERIFY(!path.isEmpty());
    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    const QJsonObject sheetJson = book[u"sheets"][0].toObject();

    // Markup and formula-like texts come back as the very same text cells; line breaks as line feeds; control
    // characters other than tab and line feed, and halves of surrogate pairs, as U+FFFD, so no reader meets a raw
    // NUL or escape in a cell or fails to decode the string table.
    WorkbookSheet expected = englishSheet({row});
    expected.rows[0].type = QStringLiteral("line\nbreak\nold mac\nunix\ttab");
    expected.rows[0].severity = QStringLiteral("\uFFFDnul, bell\uFFFD, escape\uFFFD, unit\uFFFD, delete\x7f");
    expected.rows[0].comment = QStringLiteral("<?xml version=\"1.0\"?><row/> half a pair: \uFFFD and \uFFFD");
    compareGrid(sheetJson, expectedGrid(expected));
}

void TestWorkbook::longTextsAreCut()
{
    WorkbookRow row;
    row.source = passage(QStringLiteral("a"), 40000);
    // A surrogate pair across the limit is dropped whole.
    row.text = passage(QStringLiteral("b"), 32766) + QStringLiteral("😀 tail");
    row.editText = passage(QStringLiteral("ц"), 32767);
    const QString path = writeSheet(englishSheet({row}), QStringLiteral("long.xls"));
    QVERIFY(!path.isEmpty());
    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());

    WorkbookSheet expected = englishSheet({row});
    expected.rows[0].source.truncate(32767);
    expected.rows[0].text.truncate(32766);
    compareGrid(book[u"sheets"][0].toObject(), expectedGrid(expected));
}

void TestWorkbook::looksLikeTheGrid()
{
    const QString path
        = writeSheet(englishSheet({{QStringLiteral("short"), QStringLiteral("short"), QString(),
                                    QStringLiteral("Style"), QStringLiteral("Minor"), true, QString()},
                                   {passage(QStringLiteral("A long passage that wraps. "), 2000), QString(), QString(),
                                    QStringLiteral("Style"), QStringLiteral("Minor"), false, QString()}}),
                     QStringLiteral("look.xls"));
    QVERIFY(!path.isEmpty());
    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book[u"codepage"].toInt(), 1200);
    const QJsonArray formats = book[u"formats"].toArray();
    const QJsonObject sheetJson = book[u"sheets"][0].toObject();
    const QJsonArray rows = sheetJson[u"rows"].toArray();
    const auto format = [&](int r, int c) {
        return formats[rows[r][c][u"format"].toInt()].toObject();
    };

    const QJsonObject band = format(0, 0);
    QVERIFY(band[u"bold"].toBool());
    QVERIFY(band[u"height"].toInt() > 200);
    QCOMPARE(band[u"fill"].toInt(), 1);
    for (int c = 0; c < 7; ++c) {
        const QJsonObject caption = format(1, c);
        QVERIFY(caption[u"bold"].toBool());
        QVERIFY(caption[u"wrap"].toBool());
        QCOMPARE(caption[u"fill"].toInt(), 1);
        QCOMPARE(caption[u"borders"].toArray(), QJsonArray({1, 1, 1, 1}));
        const QJsonObject cell = format(2, c);
        QVERIFY(!cell[u"bold"].toBool());
        QCOMPARE(cell[u"fill"].toInt(), 0);
        QCOMPARE(cell[u"borders"].toArray(), QJsonArray({1, 1, 1, 1}));
        if (c != 5)
            QVERIFY(cell[u"wrap"].toBool());
    }
    QCOMPARE(format(2, 5)[u"horizontal"].toInt(), 2); // the recurrence centred

    // Column widths keep the design proportions over a width that fits a wide screen; a column whose caption
    // has a word longer than that (here "Recurrence") is widened to hold it.
    const QJsonArray widths = sheetJson[u"widths"].toArray();
    QCOMPARE(widths.size(), 7);
    int total = 0;
    for (int c = 0; c < 7; ++c)
        total += widths[c].toInt();
    QVERIFY2(total > 100 * 256 && total < 200 * 256, QByteArray::number(total));
    const double unit = widths[0].toDouble() / designWidths[0];
    for (int c = 0; c < 7; ++c) {
        const double design = designWidths[c] * unit;
        QVERIFY2(c == 5 ? widths[c].toDouble() > design * 1.1 : qAbs(widths[c].toDouble() - design) < 2,
                 QByteArray::number(c));
    }

    // Rows are as tall as their text; the band and captions stay in view while scrolling.
    const QJsonArray heights = sheetJson[u"heights"].toArray();
    QVERIFY(heights[2].toInt() >= 255);
    QVERIFY(heights[3].toInt() > 5 * heights[2].toInt());
    QVERIFY(sheetJson[u"frozen"].toBool());
    QCOMPARE(sheetJson[u"frozenRows"].toInt(), 2);

    // The band and caption rows print at the top of every page: the error sheet's own print titles.
    const QJsonArray names = book[u"names"].toArray();
    QCOMPARE(names.size(), 1);
    QCOMPARE(names[0][u"name"].toString(), QStringLiteral("Print_Titles"));
    QVERIFY(names[0][u"builtin"].toBool());
    QCOMPARE(names[0][u"scope"].toInt(), 0);
    QCOMPARE(names[0][u"area"].toArray(), QJsonArray({0, 2, 0, 256}));
}

void TestWorkbook::summaryNamesTitleAndApplication()
{
    WorkbookSheet sheet = russianSheet({});
    sheet.title = QStringLiteral("Годовой отчёт 年度报告.docx - Word");
    QString error;
    const QByteArray bytes = WorkbookWriter::build(sheet, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));

    GsfInput* input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE);
    GError* gerror = nullptr;
    GsfInfile* infile = gsf_infile_msole_new(input, &gerror);
    QVERIFY(infile);
    QVERIFY(gsf_infile_child_by_name(infile, "Workbook"));
    const auto readProperties = [&](const char* stream) {
        GsfDocMetaData* meta = gsf_doc_meta_data_new();
        GsfInput* child = gsf_infile_child_by_name(infile, stream);
        if (child) {
            if (GError* readError = gsf_doc_meta_data_read_from_msole(meta, child))
                g_error_free(readError);
            g_object_unref(child);
        }
        return meta;
    };
    const auto text = [](GsfDocMetaData* meta, const char* name) {
        GsfDocProp* prop = gsf_doc_meta_data_lookup(meta, name);
        const GValue* value = prop ? gsf_doc_prop_get_val(prop) : nullptr;
        return value && G_VALUE_HOLDS_STRING(value) ? QString::fromUtf8(g_value_get_string(value)) : QString();
    };
    GsfDocMetaData* summary = readProperties("\005SummaryInformation");
    const QString title = text(summary, GSF_META_NAME_TITLE);
    const QString application = text(summary, GSF_META_NAME_GENERATOR);
    g_object_unref(summary);
    GsfInput* documentSummary = gsf_infile_child_by_name(infile, "\005DocumentSummaryInformation");
    const bool hasDocumentSummary = documentSummary != nullptr;
    if (documentSummary)
        g_object_unref(documentSummary);
    g_object_unref(infile);
    g_object_unref(input);

    QCOMPARE(title, sheet.title);
    QCOMPARE(application, QStringLiteral("Scrivlet"));
    QVERIFY(hasDocumentSummary);
}

void TestWorkbook::tooManyRowsIsRefused()
{
    const WorkbookSheet sheet = englishSheet(QList<WorkbookRow>(65535));
    QString error;
    QVERIFY(WorkbookWriter::build(sheet, &error).isEmpty());
    QVERIFY(!error.isEmpty());
    const QString path = dir.filePath(QStringLiteral("too-many.xls"));
    QVERIFY(!WorkbookWriter::write(path, sheet).isEmpty());
    QVERIFY(!QFileInfo::exists(path));

    // The largest list that fits is written.
    QVERIFY(!WorkbookWriter::build(englishSheet(QList<WorkbookRow>(65534))).isEmpty());
}

void TestWorkbook::qualitySheetReadBack_data()
{
    QTest::addColumn<QualityTable>("table");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("longestType");
    QTest::addColumn<double>("totalErrors");
    QTest::addColumn<double>("totalPoints");
    QTest::addColumn<QJsonValue>("perThousand");

    // 1 + 25 + 1 + 5 + 0 = 32 points over 12,000 characters: 2.666..., shown rounded up.
    QTest::newRow("English, planned size")
        << qualityTable(fiveErrors, 12000, Language::English) << QStringLiteral("Quality score")
        << QStringLiteral("Grammar, spelling, and punctuation") << 5.0 << 32.0 << QJsonValue(2.67);
    QTest::newRow("Russian, size not set")
        << qualityTable(fiveErrors, 0, Language::Russian) << QStringLiteral("Оценка качества")
        << QStringLiteral("Орфография и пунктуация") << 5.0 << 32.0
        << QJsonValue(QStringLiteral("Не задан размер редактируемого текста"));
    // A damaged list's ids outside the catalogues get a row and a column of their own: one column more.
    QTest::newRow("ids outside the catalogues")
        << qualityTable({{std::nullopt, 3}, {2, 9}, {2, 2}}, 1000, Language::English) << QStringLiteral("Quality score")
        << QStringLiteral("Grammar, spelling, and punctuation") << 3.0 << 30.0 << QJsonValue(30.0);
    // Sheet names are unique in a workbook; a quality sheet named like the error sheet is told apart.
    QualityTable sameName = qualityTable(fiveErrors, 1000, Language::English);
    sameName.title = QStringLiteral("LIST OF ERRORS");
    QTest::newRow("title like the error sheet's name")
        << sameName << QStringLiteral("LIST OF ERRORS 2") << QStringLiteral("Grammar, spelling, and punctuation") << 5.0
        << 32.0 << QJsonValue(32.0);
}

void TestWorkbook::qualitySheetReadBack()
{
    QFETCH(QualityTable, table);
    QFETCH(QString, sheetName);
    QFETCH(QString, longestType);
    QFETCH(double, totalErrors);
    QFETCH(double, totalPoints);
    QFETCH(QJsonValue, perThousand);

    const QString path = dir.filePath(QStringLiteral("quality.xls"));
    const QString error = WorkbookWriter::write(path, englishSheet(manyRows(3)), table);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    const QJsonArray sheets = book[u"sheets"].toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject sheetJson = sheets[1].toObject();
    QCOMPARE(sheetJson[u"name"].toString(), sheetName);
    compareGrid(sheetJson, expectedQualityGrid(table));
    if (QTest::currentTestFailed())
        return;

    // The figures the reviewer looks for, where they stand: the grand totals and the score per 1,000 characters.
    const QJsonArray rows = sheetJson[u"rows"].toArray();
    const qsizetype totalRow = 3 + table.rowCaptions.size() - 1;
    const qsizetype totalColumn = table.columnCaptions.size();
    QCOMPARE(rows[totalRow][totalColumn][u"value"].toDouble(), totalErrors);
    QCOMPARE(rows[totalRow + 2][totalColumn][u"value"].toDouble(), totalPoints);
    const QJsonObject score = rows[totalRow + 4 + 3][1].toObject();
    QCOMPARE(score[u"type"].toInt(), perThousand.isDouble() ? numberCell : textCell);
    QCOMPARE(score[u"value"], perThousand);

    const QJsonArray formats = book[u"formats"].toArray();
    const auto format = [&](qsizetype r, qsizetype c) {
        return formats[rows[r][c][u"format"].toInt()].toObject();
    };
    QCOMPARE(sheetJson[u"merged"].toArray(), QJsonArray({QJsonArray({0, 1, 0, int(totalColumn + 1)})}));
    QVERIFY(format(0, 0)[u"bold"].toBool());
    QCOMPARE(format(0, 0)[u"fill"].toInt(), 1);
    QCOMPARE(format(2, 1)[u"fill"].toInt(), 1);
    QVERIFY(format(2, 1)[u"bold"].toBool());
    QCOMPARE(format(3, 1)[u"horizontal"].toInt(), 3); // numbers right-aligned
    QCOMPARE(format(3, 1)[u"borders"].toArray(), QJsonArray({1, 1, 1, 1}));
    QVERIFY(!format(3, 1)[u"bold"].toBool());
    QVERIFY(format(3, totalColumn)[u"bold"].toBool());
    QVERIFY(format(totalRow, 0)[u"bold"].toBool());
    QVERIFY(format(totalRow, 1)[u"bold"].toBool());
    // The type names read in full in the first column.
    QVERIFY(table.rowCaptions.contains(longestType));
    QVERIFY2(sheetJson[u"widths"][0].toInt() >= (longestType.size() + 1) * 256,
             QByteArray::number(sheetJson[u"widths"][0].toInt()));
    // Only the error sheet is selected and active, so the workbook opens on it.
    QVERIFY(!sheetJson[u"selected"].toBool());
    QVERIFY(!sheetJson[u"active"].toBool());
    QVERIFY(sheets[0][u"selected"].toBool());
    QVERIFY(sheets[0][u"active"].toBool());
}

void TestWorkbook::qualitySheetLeavesErrorSheet()
{
    const WorkbookSheet sheet = russianSheet(manyRows(40));
    const QString plainPath = writeSheet(sheet, QStringLiteral("plain.xls"));
    const QString qualityPath = dir.filePath(QStringLiteral("with-quality.xls"));
    QVERIFY(WorkbookWriter::write(qualityPath, sheet, qualityTable(fiveErrors, 12000, Language::Russian)).isEmpty());
    const QJsonObject plain = readBack(plainPath);
    const QJsonObject withQuality = readBack(qualityPath);
    QVERIFY(!plain.isEmpty() && !withQuality.isEmpty());
    QCOMPARE(plain[u"sheets"].toArray().size(), 1);
    QCOMPARE(withQuality[u"sheets"].toArray().size(), 2);

    // Every cell, value, type and format index, the widths, heights, frozen rows and window flags alike; the
    // formats the error sheet uses are the same formats.
    const QJsonObject before = plain[u"sheets"][0].toObject();
    const QJsonObject after = withQuality[u"sheets"][0].toObject();
    QCOMPARE(after.keys(), before.keys());
    for (const QString& key : before.keys())
        QVERIFY2(after[key] == before[key], qPrintable(key));
    const QJsonArray plainFormats = plain[u"formats"].toArray();
    const QJsonArray formats = withQuality[u"formats"].toArray();
    QVERIFY(formats.size() > plainFormats.size());
    for (qsizetype i = 0; i < plainFormats.size(); ++i)
        QCOMPARE(formats[i], plainFormats[i]);
}

void TestWorkbook::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("folder missing") << QStringLiteral("no such folder/list.xls");
    QTest::newRow("path is a folder") << QStringLiteral("folder.xls");
}

void TestWorkbook::failedWriteLeavesNoFile()
{
    QFETCH(QString, path);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.xls")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const QString error = WorkbookWriter::write(dir.filePath(path), englishSheet(manyRows(3)));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.xls"))).isDir());
}

void TestWorkbook::failedWriteKeepsEarlierFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("list.xls"));
    QVERIFY(WorkbookWriter::write(path, englishSheet(manyRows(2))).isEmpty());
    QFile earlierFile(path);
    QVERIFY(earlierFile.open(QIODevice::ReadOnly));
    const QByteArray earlier = earlierFile.readAll();
    earlierFile.close();

    // A file size limit makes the write fail half way as a full disk would (root passes every permission check).
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString error = WorkbookWriter::write(path, englishSheet(manyRows(500)));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!error.isEmpty());
    QVERIFY(earlierFile.open(QIODevice::ReadOnly));
    QCOMPARE(earlierFile.readAll(), earlier);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xls")});
}

QTEST_MAIN(TestWorkbook)
#include "TestWorkbook.moc"
