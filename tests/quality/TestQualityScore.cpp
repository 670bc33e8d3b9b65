/*
 * Tests quality scoring and its settings: compact Error triples are turned into error records,
 * settings come from an INI written into a temporary folder, and each result is checked for
 * penalty, per-1,000 figure, verdict lines in two languages and the breakdown table. The data
 * functions feed score() and settings() row by row through QFETCH. A separate test checks that
 * writing the report switch adds one line and leaves the rest of the file alone.
 */
#include "QualityScore.h"
#include "QualitySettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One error: type id, severity id, recurrence. A null id stands for a record a damaged list could hold.
struct Error
{
    std::optional<qint32> type;
    std::optional<qint32> severity;
    bool repeat = false;
};

// Keeps input order and gives every record the same source, so errorCount() can be compared with
// the input size.
QList<ErrorRecord> records(const QList<Error>& errors)
{
    QList<ErrorRecord> result;
    for (const Error& error : errors) {
        ErrorRecord record;
        record.source = QStringLiteral("x");
        record.typeErr = error.type;
        record.severity = error.severity;
        record.repeat = error.repeat;
        result.append(record);
    }
    return result;
}

// A null array writes no file, so read() sees no settings.ini and keeps its defaults. A non-null
// empty array would still create an empty file. The folder is removed when it goes out of scope,
// so the result must be fully read before returning.
QualitySettings settingsFrom(const QByteArray& ini)
{
    QTemporaryDir folder;
    if (!ini.isNull()) {
        QFile file(folder.filePath(QStringLiteral("settings.ini")));
        // A short write stops the run; otherwise a row would quietly test the defaults instead of
        // its INI.
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            qFatal("cannot write settings.ini");
    }
    return QualitySettings::read(folder.path() + QLatin1Char('/'));
}

// Severity ids.
constexpr int preferential = 1;
// With default settings, ids 1 to 4 weigh 0, 25, 5 and 1, as the defaults list in settings_data
// shows.
constexpr int critical = 2;
constexpr int major = 3;
constexpr int minor = 4;
} // namespace

// Needed so addColumn and QFETCH accept a list of the file-local Error type.
Q_DECLARE_METATYPE(QList<Error>)

class TestQualityScore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void score_data()
    {
        QTest::addColumn<QList<Error>>("errors");
        QTest::addColumn<qint32>("size");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<qint64>("penalty");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");

        // Null rather than empty, so settingsFrom writes no file.
        const QByteArray none;
        QTest::newRow("empty list") << QList<Error>() << 5000 << none << qint64(0)
                                    << "Quality: 0 points, 0 per 1,000 characters, pass"
                                    << "Качество: 0 баллов, 0 на 1000 знаков, принято";
        // Preferential errors weigh 0, so three of them still leave 0 points and a pass.
        QTest::newRow("only preferential")
            << QList<Error>{{1, preferential}, {2, preferential}, {5, preferential}} << 1000 << none << qint64(0)
            << "Quality: 0 points, 0 per 1,000 characters, pass"
            << "Качество: 0 баллов, 0 на 1000 знаков, принято";
        // 1 + 5 + 25 + 1 = 32 points over 20,000 characters: 1.6.
        QTest::newRow("mixed") << QList<Error>{{1, minor}, {2, major}, {3, critical}, {7, minor}} << 20000 << none
                               << qint64(32) << "Quality: 32 points, 1.6 per 1,000 characters, pass"
                               << "Качество: 32 балла, 1,6 на 1000 знаков, принято";
        // A recurring error is logged once for all its occurrences and weighs once.
        QTest::newRow("recurring") << QList<Error>{{1, major, true}, {1, major, false}, {4, minor, true}} << 5000
                                   << none << qint64(11) << "Quality: 11 points, 2.2 per 1,000 characters, fail"
                                   << "Качество: 11 баллов, 2,2 на 1000 знаков, не принято";
        // With no size there is no per-1,000 figure and no verdict, only the 25 points and a
        // notice.
        QTest::newRow("size 0") << QList<Error>{{1, critical}} << 0 << none << qint64(25)
                                << "Quality: 25 points. Reviewed text size is not defined"
                                << "Качество: 25 баллов. Не задан размер редактируемого текста";
        // 17 points over 10,000 characters is the pass mark itself.
        QTest::newRow("exactly at the pass mark")
            << QList<Error>{{1, major}, {2, major}, {3, major}, {4, minor}, {5, minor}} << 10000 << none << qint64(17)
            << "Quality: 17 points, 1.7 per 1,000 characters, pass"
            << "Качество: 17 баллов, 1,7 на 1000 знаков, принято";
        // 1.7001 is shown rounded up, so a failing score never reads as the pass mark.
        QTest::newRow("just above the pass mark")
            << QList<Error>{{1, major}, {2, major}, {3, major}, {4, minor}, {5, minor}} << 9999 << none << qint64(17)
            << "Quality: 17 points, 1.71 per 1,000 characters, fail"
            << "Качество: 17 баллов, 1,71 на 1000 знаков, не принято";
        // Singular and plural forms are checked across rows: 1 point and 1 балл here, 32 балла and
        // 11 баллов elsewhere.
        QTest::newRow("one point") << QList<Error>{{1, minor}} << 1000 << none << qint64(1)
                                   << "Quality: 1 point, 1 per 1,000 characters, pass"
                                   << "Качество: 1 балл, 1 на 1000 знаков, принято";
        // Weights 1, 2, 3 and 10 give 16 points over 4,000 characters, exactly 4. The pass mark
        // 4,25 uses a comma and passes 4, which shows trailing zeros dropped.
        QTest::newRow("custom weights and pass mark")
            << QList<Error>{{1, preferential}, {2, minor}, {3, major}, {4, critical}} << 4000
            << QByteArray("[Settings]\r\nLanguage=1\r\n[Quality]\r\nPreferential=1\r\nMinor=2\r\nMajor=3\r\n"
                          "Critical=10\r\nPassMark=4,25\r\n")
            << qint64(16) << "Quality: 16 points, 4 per 1,000 characters, pass"
            << "Качество: 16 баллов, 4 на 1000 знаков, принято";
        // Each bad value falls back on its own default; the good ones stand.
        QTest::newRow("bad values")
            << QList<Error>{{1, preferential}, {2, minor}, {3, major}, {4, critical}} << 1000
            << QByteArray("[quality]\nPreferential=-1\nMinor=two\nMajor=7\nCritical=99999999999\nPassMark=1.755\n")
            << qint64(33) << "Quality: 33 points, 33 per 1,000 characters, fail"
            << "Качество: 33 балла, 33 на 1000 знаков, не принято";
        // Only {9, major} scores: its severity is known, so it adds 5 points. The null severity
        // and severity 0 add nothing.
        QTest::newRow("ids outside the catalogues weigh nothing")
            << QList<Error>{{std::nullopt, std::nullopt}, {9, major}, {2, 0}} << 1000 << none << qint64(5)
            << "Quality: 5 points, 5 per 1,000 characters, fail"
            << "Качество: 5 баллов, 5 на 1000 знаков, не принято";
    }

    void score()
    {
        QFETCH(QList<Error>, errors);
        QFETCH(qint32, size);
        QFETCH(QByteArray, ini);
        QFETCH(qint64, penalty);
        QFETCH(QString, english);
        QFETCH(QString, russian);

        const QualityScore score = QualityScore::of(records(errors), size, settingsFrom(ini));
        // Every record counts as an error, recurring and stray ones included, even when it adds no
        // points.
        QCOMPARE(score.errorCount(), errors.size());
        QCOMPARE(score.penalty(), penalty);
        // A per-1,000 score exists only for a positive size, which matches the size 0 row.
        QCOMPARE(score.score().has_value(), size > 0);
        // The decimal separator is passed in by the caller, not taken from the language.
        QCOMPARE(score.line(Language::English, QStringLiteral(".")), english);
        QCOMPARE(score.line(Language::Russian, QStringLiteral(",")), russian);
    }

    void settings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        // Entry i holds the weight of severity id i+1.
        QTest::addColumn<QList<int>>("weights"); // by severity id
        QTest::addColumn<int>("passMark");
        QTest::addColumn<bool>("inReport");

        const QList<int> defaults{0, 25, 5, 1};
        QTest::newRow("no file") << QByteArray() << defaults << 170 << true;
        QTest::newRow("no section") << QByteArray("[Settings]\nLanguage=1\n") << defaults << 170 << true;
        // Zero is accepted for the pass mark and for a weight, and InReport=0 turns the report
        // switch off.
        QTest::newRow("whole numbers and zero")
            << QByteArray("[Quality]\nPassMark=0\nMinor=0\nInReport=0\n") << QList<int>{0, 25, 5, 0} << 0 << false;
        // Spaces around the value are trimmed. The pass mark is kept in hundredths, so 2.5 is read
        // as 250.
        QTest::newRow("decimal point or comma")
            << QByteArray("[Quality]\nPassMark= 2.5 \nCritical=10\n") << QList<int>{0, 10, 5, 1} << 250 << true;
        // A negative pass mark is rejected and the default 170 stays.
        QTest::newRow("bad pass marks") << QByteArray("[Quality]\nPassMark=-1\n") << defaults << 170 << true;
        QTest::newRow("pass mark with three decimals")
            << QByteArray("[Quality]\nPassMark=1.705\n") << defaults << 170 << true;
        // 10001, hex and fractions are each rejected, so every weight keeps its default.
        QTest::newRow("weights out of range")
            << QByteArray("[Quality]\nCritical=10001\nMajor=0x10\nMinor=1.5\n") << defaults << 170 << true;
    }

    void settings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QList<int>, weights);
        QFETCH(int, passMark);
        QFETCH(bool, inReport);

        const QualitySettings read = settingsFrom(ini);
        // Walks ids 1 to severityCount, so each weights list must have that many entries.
        for (int severity = 1; severity <= QualitySettings::severityCount; ++severity)
            QCOMPARE(read.weight(severity), weights[severity - 1]);
        QCOMPARE(read.passMark, passMark);
        QCOMPARE(read.inReport, inReport);
    }

    // The report switch is written without touching the file's other lines.
    void reportSwitchKeepsTheFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.ini"));
        const QByteArray before("; mine\r\n[Settings]\r\nLanguage=1\r\n[Quality]\r\nMajor=7\r\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        // The switch goes into the existing [Quality] section, last in this file, as one CRLF
        // line.
        QVERIFY(QualitySettings::writeInReport(folder.path() + QLatin1Char('/'), false));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A byte-for-byte match shows the comment line, the other section and the CRLF endings all
        // survive.
        QCOMPARE(file.readAll(), before + "InReport=0\r\n");
        // Reading the file again shows the new key is seen and Major=7 still stands.
        const QualitySettings read = settingsFrom(before + "InReport=0\r\n");
        QCOMPARE(read.inReport, false);
        QCOMPARE(read.weight(major), 7);
    }

    void table()
    {
        const QualityScore score
            = QualityScore::of(records({{1, minor}, {1, critical, true}, {4, minor}, {7, major}, {7, preferential}}),
                               12000, QualitySettings());
        const QualityTable english = score.table(Language::English, QStringLiteral("."));
        // Columns run in rising weight, not in id order, and end with Total.
        QCOMPARE(english.columnCaptions,
                 QStringList({QStringLiteral("Preferential"), QStringLiteral("Minor"), QStringLiteral("Major"),
                              QStringLiteral("Critical"), QStringLiteral("Total")}));
        QCOMPARE(english.rowCaptions.size(), 8);
        QCOMPARE(english.rowCaptions.first(), QStringLiteral("Terminology"));
        QCOMPARE(english.rowCaptions.last(), QStringLiteral("Total"));
        // Row index is type id minus one: type 1 is row 0, type 4 is row 3 and type 7 is row 6.
        // Type 1 has one minor and one critical error.
        QCOMPARE(english.counts.first(), QList<qint64>({0, 1, 0, 1, 2}));
        QCOMPARE(english.counts[3], QList<qint64>({0, 1, 0, 0, 1}));
        QCOMPARE(english.counts[6], QList<qint64>({1, 0, 1, 0, 2}));
        QCOMPARE(english.counts.last(), QList<qint64>({1, 2, 1, 1, 5}));
        QCOMPARE(english.weights, QList<qint64>({0, 1, 5, 25}));
        // Points per column are count times weight: 0, 2×1, 5 and 25, totalling 32. Over 12,000
        // characters, 32/12 = 2.666… and is shown as 2.67.
        QCOMPARE(english.points, QList<qint64>({0, 2, 5, 25, 32}));
        QStringList figures;
        for (const QualityFigure& figure : english.figures)
            figures << figure.caption + QLatin1Char('=') + figure.text;
        QCOMPARE(figures,
                 QStringList({QStringLiteral("Errors=5"), QStringLiteral("Penalty points=32"),
                              QStringLiteral("Text size, characters=12000"),
                              QStringLiteral("Points per 1,000 characters=2.67"),
                              QStringLiteral("Pass mark per 1,000 characters=1.7"), QStringLiteral("Verdict=Fail")}));

        const QualityTable russian = score.table(Language::Russian, QStringLiteral(","));
        QCOMPARE(russian.title, QStringLiteral("Оценка качества"));
        QCOMPARE(russian.columnCaptions.first(), QStringLiteral("Преференциальная правка"));
        QCOMPARE(russian.rowCaptions.last(), QStringLiteral("Итого"));
        QCOMPARE(russian.figures.last().text, QStringLiteral("Не принято"));
        QCOMPARE(russian.figures[3].text, QStringLiteral("2,67"));
    }

    // Records with ids outside the catalogues are counted where they can be seen, in a row and column of their own.
    void tableWithStrayIds()
    {
        // A null type adds a "Not set" row, and severity 9 adds a "Not set" column just before
        // Total.
        const QualityTable table = QualityScore::of(records({{std::nullopt, major}, {2, 9}}), 0, QualitySettings())
                                       .table(Language::English, QStringLiteral("."));
        QCOMPARE(table.columnCaptions.size(), 6);
        QCOMPARE(table.columnCaptions[4], QStringLiteral("Not set"));
        QCOMPARE(table.rowCaptions[7], QStringLiteral("Not set"));
        // The null-type major error sits in the last row, under Major.
        QCOMPARE(table.counts[7], QList<qint64>({0, 0, 1, 0, 0, 1}));
        // The type-2 error with severity 9 is counted under "Not set".
        QCOMPARE(table.counts[1], QList<qint64>({0, 0, 0, 0, 1, 1}));
        QCOMPARE(table.counts.last(), QList<qint64>({0, 0, 1, 0, 1, 2}));
        // Only the major error weighs; the stray severity adds nothing.
        QCOMPARE(table.points.last(), qint64(5));
        QCOMPARE(table.figures[3].text, QStringLiteral("Reviewed text size is not defined"));
        // With size 0 the per-1,000 figure becomes a notice, flagged as not a number.
        QVERIFY(!table.figures[3].number);
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestQualityScore)
#include "TestQualityScore.moc"
