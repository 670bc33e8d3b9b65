/*
 * Tests the in-memory error table and what is built on it: the type and severity catalogues and
 * their names in both languages, record editing and cursor movement, conversion to typed records,
 * texts cut to field size, and the list model that follows the table and the language. Each test
 * builds its own Tdm and calls createTables first, so no state is shared between tests. The tests
 * drive MemTable only through its append/edit, setFieldValue, then post or cancel cycle.
 * ErrorListModel is checked against the signals it emits when the table or the language changes.
 */
#include "ErrorCatalogue.h"
#include "ErrorListModel.h"
#include "MemTable.h"
#include "Tdm.h"
#include "WorkbookSheet.h"

#include <QSignalSpy>
#include <QTest>

class TestErrorTable : public QObject
{
    Q_OBJECT

private:
    // Appends one record, sets its source, type id, severity id and recurrence flag, and posts it;
    // the new record stays current. Fields it leaves unset stay null.
    static void addError(MemTable& table, const QString& source, int type, int severity, bool repeat)
    {
        table.append();
        table.setFieldValue(QStringLiteral("Source"), source);
        table.setFieldValue(QStringLiteral("TypeErr"), type);
        table.setFieldValue(QStringLiteral("Severity"), severity);
        table.setFieldValue(QStringLiteral("Repeat"), repeat);
        table.post();
    }

private Q_SLOTS:
    void catalogues()
    {
        Tdm dm;
        dm.createTables();
        // Seven error types and four severities. recNo is zero-based and ids start at 1 in
        // catalogue order, so record 2 holds id 3.
        QCOMPARE(dm.cdsTypeErr->recordCount(), 7);
        QCOMPARE(dm.cdsSeverity->recordCount(), 4);
        dm.cdsTypeErr->setRecNo(2);
        QCOMPARE(dm.cdsTypeErr->fieldValue(QStringLiteral("id")).toInt(), 3);
        QCOMPARE(dm.cdsTypeErr->fieldValue(QStringLiteral("rus")).toString(), QStringLiteral("Соблюдение глоссария"));
        QCOMPARE(dm.cdsTypeErr->fieldValue(QStringLiteral("eng")).toString(), QStringLiteral("Vocabulary adherence"));
        // The fourth severity, at record 3, is the last one listed.
        dm.cdsSeverity->setRecNo(3);
        QCOMPARE(dm.cdsSeverity->fieldValue(QStringLiteral("eng")).toString(), QStringLiteral("Minor"));
        QCOMPARE(ErrorCatalogue::typeName(4, Language::English), QStringLiteral("Grammar, spelling, and punctuation"));
        QCOMPARE(ErrorCatalogue::severityName(1, Language::Russian), QStringLiteral("Преференциальная правка"));
        // A damaged store could hold anything: outside the catalogue shows nothing.
        for (const QVariant& id : {QVariant(), QVariant(0), QVariant(8), QVariant(-1)})
            QCOMPARE(ErrorCatalogue::typeName(Tdm::idOf(id), Language::English), QString());
        // Four severities exist, so 5 lies past the end and has no name.
        QCOMPARE(ErrorCatalogue::severityName(5, Language::Russian), QString());
        // The error table has ten fields, with RepeatStr last at index 9.
        QCOMPARE(dm.cdsErrors->fields().size(), 10);
        QCOMPARE(dm.cdsErrors->fields().at(9).name, QStringLiteral("RepeatStr"));
    }

    void appendEditDelete()
    {
        Tdm dm;
        dm.createTables();
        MemTable& errors = *dm.cdsErrors;
        QVERIFY(errors.isEmpty());
        // An empty table has no current record: recNo is -1 and every field reads as an invalid
        // QVariant.
        QCOMPARE(errors.recNo(), -1);
        QVERIFY(!errors.fieldValue(QStringLiteral("Source")).isValid());

        addError(errors, QStringLiteral("a"), 1, 2, false);
        addError(errors, QStringLiteral("b"), 2, 3, true);
        addError(errors, QStringLiteral("c"), 3, 4, false);
        QCOMPARE(errors.recordCount(), 3);
        QCOMPARE(errors.recNo(), 2); // the appended record is current
        QVERIFY(!errors.fieldValue(QStringLiteral("Comment")).isValid()); // never assigned: null

        errors.setRecNo(1);
        errors.edit();
        errors.setFieldValue(QStringLiteral("Source"), QStringLiteral("changed"));
        // cancel drops the pending change, so the record still reads "b".
        errors.cancel();
        QCOMPARE(errors.fieldValue(QStringLiteral("Source")).toString(), QStringLiteral("b"));
        errors.edit();
        errors.setFieldValue(QStringLiteral("Repeat"), false);
        errors.post();
        QCOMPARE(errors.fieldValue(QStringLiteral("Repeat")), QVariant(false));

        // Deleting picks the next record, or the new last one at the end.
        errors.deleteRecord();
        // Record 1 ("b") of three is deleted, and "c" moves up to index 1. Deleting "c" at the end
        // then leaves "a" current at index 0.
        QCOMPARE(errors.recNo(), 1);
        QCOMPARE(errors.fieldValue(QStringLiteral("Source")).toString(), QStringLiteral("c"));
        errors.deleteRecord();
        QCOMPARE(errors.recNo(), 0);
        QCOMPARE(errors.fieldValue(QStringLiteral("Source")).toString(), QStringLiteral("a"));
        errors.deleteRecord();
        QVERIFY(errors.isEmpty());
        QCOMPARE(errors.recNo(), -1);
        // On an empty table, deleteRecord does nothing and edit stays in Browse state.
        errors.deleteRecord(); // nothing to delete
        errors.edit();
        QCOMPARE(errors.state(), MemTable::State::Browse);
    }

    // What the list hands out: every field typed, an unset one empty rather than zero or false.
    void records()
    {
        Tdm dm;
        dm.createTables();
        MemTable& errors = *dm.cdsErrors;
        addError(errors, QStringLiteral("set"), 7, 2, false);
        errors.append();
        errors.setFieldValue(QStringLiteral("Comment"), QStringLiteral("only a comment"));
        errors.setFieldValue(QStringLiteral("TypeErrStr"), QStringLiteral("Omissions"));
        errors.post();

        // The second record has only its texts set, so its ids and flag come back as empty
        // optionals and its source as an empty string.
        const QList<ErrorRecord> records = Tdm::records(errors);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].source, QStringLiteral("set"));
        QCOMPARE(records[0].typeErr, std::optional<qint32>(7));
        QCOMPARE(records[0].severity, std::optional<qint32>(2));
        QCOMPARE(records[0].repeat, std::optional<bool>(false));
        QVERIFY(!records[1].typeErr && !records[1].severity && !records[1].repeat);
        QCOMPARE(records[1].comment, QStringLiteral("only a comment"));
        QCOMPARE(records[1].typeErrStr, QStringLiteral("Omissions"));
        QVERIFY(records[1].source.isEmpty());
    }

    void walk()
    {
        Tdm dm;
        dm.createTables();
        MemTable& errors = *dm.cdsErrors;
        // first() on an empty table already gives eof(), so a first/eof/next loop runs zero times
        // there.
        errors.first();
        QVERIFY(errors.eof());
        for (int i = 0; i < 3; ++i)
            addError(errors, QString::number(i), 1, 1, false);
        QStringList seen;
        // Editing and posting inside the loop must not move the cursor, or records would be
        // skipped or seen twice. All three are visited once, in order.
        for (errors.first(); !errors.eof(); errors.next()) {
            errors.edit();
            errors.setFieldValue(QStringLiteral("RepeatStr"), QStringLiteral("No"));
            errors.post();
            seen << errors.fieldValue(QStringLiteral("Source")).toString();
        }
        QCOMPARE(seen, QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        // value(row, column) reads a cell without moving the cursor, and confirms the last record
        // was posted.
        QCOMPARE(errors.value(2, errors.fieldIndex(QStringLiteral("RepeatStr"))).toString(), QStringLiteral("No"));
    }

    void cutToFieldSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("stored");
        // The field size counts UTF-16 units, and the emoji takes two of them.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        QTest::newRow("short") << QStringLiteral("abc") << 5 << QStringLiteral("abc");
        QTest::newRow("exact") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        QTest::newRow("long") << QString(2500, QLatin1Char('x')) << 2000 << QString(2000, QLatin1Char('x'));
        // Each of these characters is a single UTF-16 unit, so a size of 3 keeps three whole
        // characters.
        QTest::newRow("chinese kept whole") << QStringLiteral("翻译错误") << 3 << QStringLiteral("翻译错");
        // "abcd" plus the emoji is 6 units. A cut at 5 would split the surrogate pair, so the
        // whole pair is dropped and "abcd" remains.
        QTest::newRow("pair not split") << QStringLiteral("abcd") + face << 5 << QStringLiteral("abcd");
        // "abc" plus the emoji is exactly 5 units, so nothing is cut.
        QTest::newRow("pair fits") << QStringLiteral("abc") + face << 5 << QStringLiteral("abc") + face;
    }

    void cutToFieldSize()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, stored);
        // A one-field table whose text field is limited to the row's size. The cut happens on
        // assignment or post, and is read back after post.
        MemTable table({{QStringLiteral("t"), MemTable::FieldKind::Text, size}});
        table.append();
        table.setFieldValue(QStringLiteral("t"), text);
        table.post();
        QCOMPARE(table.fieldValue(QStringLiteral("t")).toString(), stored);
    }

    void modelFollowsTableAndLanguage()
    {
        Tdm dm;
        dm.createTables();
        // The model watches the table directly, so appending a record inserts a row without any
        // call on the model.
        ErrorListModel model(*dm.cdsErrors);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        addError(*dm.cdsErrors, QStringLiteral("<b>bold</b>"), 7, 3, true);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 1);
        // Markup in the source is passed through as plain text.
        QCOMPARE(model.index(0, ErrorListModel::clSource).data().toString(), QStringLiteral("<b>bold</b>"));
        // Before setLanguage is called, the model shows Russian names.
        QCOMPARE(model.index(0, ErrorListModel::clErrType).data().toString(), QStringLiteral("Пропуски"));
        // The recurrence column shows a check state and no display text.
        QCOMPARE(model.index(0, ErrorListModel::clRepeat).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!model.index(0, ErrorListModel::clRepeat).data().isValid());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // A single dataChanged covers the whole language switch.
        model.setLanguage(Language::English);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.index(0, ErrorListModel::clErrType).data().toString(), QStringLiteral("Omissions"));
        QCOMPARE(model.index(0, ErrorListModel::clSeverity).data().toString(), QStringLiteral("Major"));
        // The workbook writes the recurrence in the words of the language, as the report does.
        QCOMPARE(model.sheet(QString(), QString()).yes, QStringLiteral("Yes"));
        QCOMPARE(model.sheet(QString(), QString()).no, QStringLiteral("No"));
        model.setLanguage(Language::Russian);
        QCOMPARE(model.sheet(QString(), QString()).yes, QStringLiteral("Да"));
        QCOMPARE(model.sheet(QString(), QString()).no, QStringLiteral("Нет"));
        QCOMPARE(model.sheet(QString(), QString()).rows.value(0).repeat, std::optional<bool>(true));
        model.setLanguage(Language::English);
        // The record itself keeps its ids.
        QCOMPARE(dm.cdsErrors->fieldValue(QStringLiteral("TypeErr")).toInt(), 7);

        // Clearing the errors resets the model rather than removing rows one by one.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        dm.clearErrors();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestErrorTable)
#include "TestErrorTable.moc"
