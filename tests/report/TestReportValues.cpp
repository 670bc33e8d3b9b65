/*
 * Checks ReportValues and ReportPreparation::fillDisplayFields. ReportValues turns a report field
 * name into that field's text in the figures' language. fillDisplayFields turns the ids stored in
 * an error list into display names. The data rows build expected text from ReportFixture::figures,
 * so each row only fixes how captions and values are joined. Unknown names, including ones that
 * differ only in case, give an empty optional.
 */
#include "ReportValues.h"

#include "MemTable.h"
#include "ReportPreparation.h"
#include "Tdm.h"

#include "CompanyInfo.h"
#include "ReportFixture.h"

#include <QTest>

class TestReportValues : public QObject
{
    Q_OBJECT

private slots:
    void everyName_data();
    void everyName();
    void footer_data();
    void footer();
    void emptyComment();
    void otherNamesAreLeftAlone();
    void displayFieldsInReportLanguage();
};

void TestReportValues::everyName_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The row tag joins language and name, for example "1 textsize", so a failing case is named in
    // the output.
    const auto row = [](qint32 language, const char* name, const QString& expected) {
        QTest::addRow("%d %s", language, name) << language << QString::fromLatin1(name) << expected;
    };
    row(0, "header", QStringLiteral("Отчет о работе редактора"));
    row(1, "header", QStringLiteral("Editor\u2019s Report"));
    for (qint32 language : {0, 1}) {
        // everyName builds the same figures again, so these rows test the joining and wording, not
        // the fixture's numbers.
        const ReportFigures f = ReportFixture::figures(static_cast<Language>(language));
        // The title alone, with no caption in front of it.
        row(language, "doc", f.document);
        // A caption and its value are joined by one space, for example "Size of reviewed text
        // [chars]" + " " + "12000".
        row(language, "textsize", f.sizeCaption + QLatin1Char(' ') + f.sizeValue);
        row(language, "doctime", f.timeCaption + QLatin1Char(' ') + f.timeValue);
        row(language, "speed", f.speedCaption + QLatin1Char(' ') + f.speedValue);
        row(language, "clicks", f.clicksCaption + QLatin1Char(' ') + f.clicksValue);
        row(language, "estimate", f.costCaption + QLatin1Char(' ') + f.costValue);
        // The comment alone is joined by a colon and a space rather than a plain space.
        row(language, "comment", f.commentCaption + QStringLiteral(": ") + f.comment);
        // The Footer row uses ReportValues::footer directly, so here it only checks that value()
        // answers "Footer" with the same text.
        row(language, "Footer", ReportValues::footer(static_cast<Language>(language)));
    }
    // Fixed English literals pin the fixture's own text, so a change that altered both the fixture
    // and the value would still fail here.
    row(1, "textsize", QStringLiteral("Size of reviewed text [chars]: 12000"));
    row(1, "comment", QStringLiteral("Editor\u2019s Notes: A sound translation."));
    // The column headings of the error list depend only on the language, not on any figure.
    row(0, "Source", QStringLiteral("Исходный текст"));
    row(1, "Source", QStringLiteral("Source Text"));
    row(0, "Text", QStringLiteral("Текст перевода"));
    row(1, "Text", QStringLiteral("Target Text"));
    row(0, "EditText", QStringLiteral("Текст после редактирования"));
    row(1, "EditText", QStringLiteral("Replaced with"));
    row(0, "TypeErr", QStringLiteral("Тип ошибки"));
    row(1, "TypeErr", QStringLiteral("Type of Error"));
    row(0, "Severity", QStringLiteral("Серьезность ошибки"));
    row(1, "Severity", QStringLiteral("Severity"));
    row(0, "Comment", QStringLiteral("Комментарий редактора"));
    row(1, "Comment", QStringLiteral("Reviewer's Comment"));
    row(0, "Recurrence", QStringLiteral("Повторяемость"));
    row(1, "Recurrence", QStringLiteral("Recurrence"));
    row(0, "ErrorsTitle", QStringLiteral("Перечень ошибок"));
    row(1, "ErrorsTitle", QStringLiteral("List of errors"));
    // Any language other than 0 is English.
    QTest::addRow("7 header") << 7 << QStringLiteral("header") << QStringLiteral("Editor\u2019s Report");
    QTest::addRow("-1 ErrorsTitle") << -1 << QStringLiteral("ErrorsTitle") << QStringLiteral("List of errors");
}

void TestReportValues::everyName()
{
    QFETCH(qint32, language);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // Figures exist only for Russian and English, so the raw number is put into language
    // afterwards; 7 and -1 reach ReportValues unchanged.
    ReportFigures f = ReportFixture::figures(language == 0 ? Language::Russian : Language::English);
    f.language = static_cast<Language>(language);
    const std::optional<QString> value = ReportValues(f).value(name);
    // has_value is checked before the dereference, so an unknown name fails the check instead of
    // reading an empty optional.
    QVERIFY(value.has_value());
    QCOMPARE(*value, expected);
}

void TestReportValues::footer_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("expected");
    // Space, bullet operator, space: the same separator joins the three parts of the first footer
    // line in both languages.
    const QString dot = QStringLiteral(" \u2219 ");
    // The footer is two lines split by a lone carriage return: name, phone and web address, then
    // the list of services.
    QTest::newRow("Russian") << 0
                             << QStringLiteral("Бюро переводов «Korvina»") + dot + QStringLiteral("Тел./факс: ")
            + CompanyInfo::telephone() + dot + CompanyInfo::webAddress() + QLatin1Char('\r')
            + QStringLiteral("письменный перевод | устный перевод | локализация сайтов и ПО | "
                             "верстка | консульская легализация и апостиль");
    QTest::newRow("English") << 1
                             << QStringLiteral("Korvina Translating Company") + dot + QStringLiteral("T./Fax ")
            + CompanyInfo::telephone() + dot + CompanyInfo::webAddress() + QLatin1Char('\r')
            + QStringLiteral("Translation | Consecutive Interpreting | Simultaneous "
                             "Interpreting | Localisation | DTP | Consular legalization and "
                             "apostille");
}

void TestReportValues::footer()
{
    QFETCH(qint32, language);
    QFETCH(QString, expected);

    const QString footer
        = *ReportValues(ReportFixture::figures(static_cast<Language>(language))).value(QStringLiteral("Footer"));
    QCOMPARE(footer, expected);
    // The bytes that matter: two bullet operators (not a middle dot) and one lone carriage return.
    const QByteArray utf8 = footer.toUtf8();
    QCOMPARE(utf8.count("\xE2\x88\x99"), 2);
    QCOMPARE(utf8.count('\r'), 1);
    QCOMPARE(utf8.count('\n'), 0);
    QCOMPARE(utf8.count("\xC2\xB7"), 0);
    // The company's data are the About box's.
    QVERIFY(footer.contains(CompanyInfo::telephone()));
    QVERIFY(footer.contains(CompanyInfo::webAddress()));
}

void TestReportValues::emptyComment()
{
    for (qint32 language : {0, 1}) {
        ReportFigures f = ReportFixture::figures(static_cast<Language>(language));
        // With the comment cleared, the caption and ": " remain with nothing after them.
        f.comment.clear();
        QCOMPARE(*ReportValues(f).value(QStringLiteral("comment")), f.commentCaption + QStringLiteral(": "));
    }
}

void TestReportValues::otherNamesAreLeftAlone()
{
    const ReportValues values(ReportFixture::figures(Language::English));
    // Wrong case, an empty name and names of other report objects all give no value.
    for (const char* name : {"Header", "DOC", "footer", "errorsTitle", "", "frxDBDataset1Source", "Picture1"})
        QVERIFY2(!values.value(QString::fromLatin1(name)).has_value(), name);
    // The two names that differ only in case answer differently.
    QVERIFY(*values.value(QStringLiteral("comment")) != *values.value(QStringLiteral("Comment")));
}

void TestReportValues::displayFieldsInReportLanguage()
{
    Tdm dm;
    // createTables must run before cdsErrors is dereferenced.
    dm.createTables();
    MemTable& errors = *dm.cdsErrors;
    // Entered while the interface was Russian; the store holds ids, never names.
    const QList<std::tuple<QVariant, QVariant, QVariant>> entered{
        {1, 3, true}, {7, 1, false}, {42, QVariant(), QVariant()}};
    for (const auto& [type, severity, repeat] : entered) {
        errors.append();
        errors.setFieldValue(QStringLiteral("Source"), QStringLiteral("<i>Исходник</i>"));
        errors.setFieldValue(QStringLiteral("TypeErr"), type);
        errors.setFieldValue(QStringLiteral("Severity"), severity);
        errors.setFieldValue(QStringLiteral("Repeat"), repeat);
        errors.post();
    }
    // The current record is moved to the second one, so the later recNo check shows that
    // fillDisplayFields puts it back.
    errors.setRecNo(1);

    const QList<ReportRow> rows = ReportPreparation::fillDisplayFields(errors, Language::English);
    QCOMPARE(rows.size(), 3);
    // Type 1 gives Terminology, severity 3 gives Major and true gives Yes; type 7 gives Omissions
    // and false gives No.
    QCOMPARE(rows.at(0)[TypeErrStr], QStringLiteral("Terminology"));
    QCOMPARE(rows.at(0)[SeverityStr], QStringLiteral("Major"));
    QCOMPARE(rows.at(0)[RepeatStr], QStringLiteral("Yes"));
    QCOMPARE(rows.at(1)[TypeErrStr], QStringLiteral("Omissions"));
    QCOMPARE(rows.at(1)[RepeatStr], QStringLiteral("No"));
    // Outside the catalogue: empty names.
    QCOMPARE(rows.at(2)[TypeErrStr], QString());
    QCOMPARE(rows.at(2)[SeverityStr], QString());
    // Columns other than the display ones are copied as stored, markup included.
    QCOMPARE(rows.at(0)[Source], QStringLiteral("<i>Исходник</i>"));
    // Stored with the list, and the grid's current record kept.
    QCOMPARE(errors.value(0, errors.fieldIndex(QStringLiteral("SeverityStr"))).toString(), QStringLiteral("Major"));
    QCOMPARE(errors.recNo(), 1);

    // A second call with another language rewrites the names from the same ids.
    const QList<ReportRow> russian = ReportPreparation::fillDisplayFields(errors, Language::Russian);
    QCOMPARE(russian.at(0)[RepeatStr], QStringLiteral("Да"));
    QCOMPARE(russian.at(1)[TypeErrStr], QStringLiteral("Пропуски"));

    // An empty list stays empty.
    dm.clearErrors();
    QVERIFY(ReportPreparation::fillDisplayFields(errors, Language::English).isEmpty());
    QVERIFY(errors.isEmpty());
}

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(TestReportValues)
#include "TestReportValues.moc"
