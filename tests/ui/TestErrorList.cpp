// The error list on the offscreen platform: the editor, the list commands behind the page's buttons and
// the grid, with the main window around them as the program composes it.
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListModel.h"
#include "ErrorListPage.h"
#include "ErrorsFile.h"
#include "FakeWindowSystem.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "Tdm.h"
#include "TestSession.h"
#include "TfErrorEdit.h"

#include "dialogs/StandardMessage.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Looks up the column by field name on each call, then reads that row's cell. A field never set on
// a record comes back as an invalid QVariant, and the tests use that to tell "never written" from
// "written empty".
QVariant field(const MemTable& table, int row, const char* name)
{
    return table.value(row, table.fieldIndex(QString::fromLatin1(name)));
}

// Appends one record and commits it with post(). Text is always "target " followed by the source,
// and EditText and Comment are left unset, so later checks such as !isValid() on Comment hold
// until an editor writes them.
void addError(MemTable& table, const QString& source, qint32 type, qint32 severity, bool repeat)
{
    table.append();
    table.setFieldValue(QStringLiteral("Source"), source);
    table.setFieldValue(QStringLiteral("Text"), QStringLiteral("target ") + source);
    table.setFieldValue(QStringLiteral("TypeErr"), type);
    table.setFieldValue(QStringLiteral("Severity"), severity);
    table.setFieldValue(QStringLiteral("Repeat"), repeat);
    table.post();
}
} // namespace

// QTest runs each private slot as one test, calling init() before it and cleanup() after it, so
// every test gets a fresh session. A slot ending in _data supplies the rows that the slot of the
// same name then reads with QFETCH.
class TestErrorList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void editorLayoutAndTabOrder();
    void acceptWithoutTypeOrSeverityRefused_data();
    void acceptWithoutTypeOrSeverityRefused();
    void emptyTextsStoredAsNewLastRecord();
    void repeatRoundTrip();
    void pasteFromClipboard_data();
    void pasteFromClipboard();
    void doubleClickPastesInUpperBoxes();
    void closeBoxWritesNothing();
    void languageSwitchLeavesOpenEditor();
    void editStaysWithItsRecord();
    void editedRecordGoneKeepsItsText();

    void commandsIdleWhileEditorOpen_data();
    void commandsIdleWhileEditorOpen();
    void editAndDeleteIdleOnEmptyList();
    void deleteAsksNothing();
    void namesFollowLanguage();
    void markupShownAsPlainText();
    void longPassageRowGrows();
    void gridSettings();

    void exportNames_data();
    void exportNames();
    void chosenTwiceAsksBeforeReplacing_data();
    void chosenTwiceAsksBeforeReplacing();
    void longCaptureKeptWhole();
    void exportLeavesEditorInputOut();
    void failedExportShowsMessage();
    void exportCarriesQualityScore_data();
    void exportCarriesQualityScore();

private:
    // This is null while no editor is open. Tests compare the returned pointer with one kept
    // earlier to tell whether the same editor instance is still the open one or a new one replaced
    // it.
    TfErrorEdit* editor() const { return dynamic_cast<TfErrorEdit*>(window->errorList().commands().fErrorEdit()); }
    // This is a reference into the current session's data module, so it is valid only between
    // init() and cleanup().
    MemTable& errors() const { return *dm->cdsErrors; }

    // This becomes the program's data home for one test. cleanup() resets it after the session, so
    // the folder outlives everything that may still write into it.
    std::unique_ptr<QTemporaryDir> dataHome;
    Tdm* dm = nullptr;
    // This is the session's window system, cast to the fake one the test session provides.
    FakeWindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    // This is the session's main window, which owns the error list page, its buttons, the grid and
    // the commands object.
    TfScrivlet* window = nullptr;
};

namespace {
// Every cell's text of one of the workbook's sheets, row by row, read back by an independent reader; numbers as
// their shortest text ("5", "2.67"). The sheet's name comes first, on a row of its own; no rows when it is missing.
QList<QStringList> readSheet(const QString& path, int sheet)
{
    // This runs the external dump script on the workbook and waits up to 60 seconds. A timeout or
    // a nonzero exit gives an empty list, so a broken file shows up as failed row counts rather
    // than a crash.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WORKBOOK_DUMP_SCRIPT), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    // The script's output is expected as an object whose "sheets" array holds objects with a
    // "name" and "rows" of cell objects carrying "value". Anything missing reads as an empty
    // array.
    const QJsonArray sheets
        = QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("sheets")).toArray();
    // A sheet index past the end gives no rows. exportCarriesQualityScore relies on this to check
    // that only one sheet was written.
    if (sheet >= sheets.size())
        return {};
    const QJsonObject sheetJson = sheets.at(sheet).toObject();
    const QJsonArray rows = sheetJson.value(QStringLiteral("rows")).toArray();
    // Row 0 holds only the sheet name, so data rows start at index 1 in every list this returns.
    QList<QStringList> cells{{sheetJson.value(QStringLiteral("name")).toString()}};
    for (const QJsonValue& row : rows) {
        QStringList texts;
        for (const QJsonValue& cell : row.toArray())
            texts.append(cell.toObject().value(QStringLiteral("value")).toVariant().toString());
        cells.append(texts);
    }
    return cells;
}

// The cells of the workbook's first sheet, the error list.
QList<QStringList> readCells(const QString& path)
{
    // mid(1) drops the name row. In the result, index 1 is the caption row and the records start
    // at index 2, so one record gives 3 rows and three records give 2 + 3.
    return readSheet(path, 0).mid(1);
}
} // namespace

void TestErrorList::init()
{
    // Every change of the list is saved at once: each test starts on a data folder of its own.
    dataHome = std::make_unique<QTemporaryDir>();
    // This is set before the session is built, so anything the session reads from or saves to its
    // data location lands in this test's own folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    session = std::make_unique<TestSession>();
    window = &session->window();
    dm = &session->data();
    windows = static_cast<FakeWindowSystem*>(&session->windowSystem());
    // The tick timer is stopped, so nothing driven by that timer fires while the test clicks and
    // checks.
    session->tickTimer().stop();
    window->show();
    // Language 0 is the one whose texts the tests expect in Russian, for example the first
    // severity name and the editor's title.
    session->Localize(0);
    // This brings the tab cxTabSheet2 to the front, so the widgets on it are shown and can take
    // clicks, focus and double clicks.
    session->child<QTabWidget*>("cxPageControl1")->setCurrentWidget(session->child<QWidget*>("cxTabSheet2"));
    // The clipboard is emptied so that no text from an earlier test reaches a paste.
    QApplication::clipboard()->clear();
    // Exporting again to a file replaces it, unless a test answers otherwise; no question waits for a click.
    StandardMessage::setQuestionHandler([](const QString&, const QString&) { return true; });
}

void TestErrorList::cleanup()
{
    // The question handler goes back to its default before the session is torn down, so a question
    // asked during teardown does not reach this test's lambda.
    StandardMessage::setQuestionHandler({});
    // The session goes first, then the data folder it wrote into.
    session.reset();
    window = nullptr;
    dataHome.reset();
}

void TestErrorList::editorLayoutAndTabOrder()
{
    // Button8 is the Add command. The editor it opens is non-modal, has a fixed size (its minimum
    // equals its maximum), and reports mode 2.
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    QVERIFY(!edit->isModal());
    QCOMPARE(edit->size(), QSize(634, 453));
    QCOMPARE(edit->minimumSize(), edit->maximumSize());
    QCOMPARE(edit->eSource->geometry(), QRect(8, 27, 619, 58));
    QCOMPARE(edit->eEditText->geometry(), QRect(7, 193, 619, 58));
    QCOMPARE(edit->lcbSeverity->geometry(), QRect(232, 276, 209, 21));
    QCOMPARE(edit->cRepeat->geometry(), QRect(464, 278, 97, 17));
    QCOMPARE(edit->eComment->geometry(), QRect(8, 338, 619, 58));
    // Accept left of Cancel, both at the right end of the bottom panel.
    QVERIFY(edit->Button2->x() < edit->Button1->x());
    QCOMPARE(edit->Button1->size(), QSize(75, 33));
    // The bottom panel is 41 high and spans the full width, so its top is at 453 - 41 = 412.
    QCOMPARE(edit->Panel1->geometry(), QRect(0, 453 - 41, 634, 41));

    // The expected Tab sequence starts at Cancel (Button1), then Accept (Button2), then the text
    // boxes, the two lookups and the Repeat box.
    const QList<QWidget*> order = {edit->Button1,  edit->Button2,    edit->eSource,     edit->eText,  edit->eEditText,
                                   edit->eComment, edit->lcbTypeErr, edit->lcbSeverity, edit->cRepeat};
    // The tab order, over the widgets that take the focus by Tab.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        // The loop walks the focus chain from each widget and skips any widget that does not
        // accept Tab focus or that forwards its focus through a proxy. The first widget left must
        // be the next entry in the list.
        QWidget* next = order.at(i)->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy())
            next = next->nextInFocusChain();
        QCOMPARE(next, order.at(i + 1));
    }
    // The lookups offer every catalogue row by name, nothing chosen yet.
    QCOMPARE(edit->lcbTypeErr->count(), 7);
    QCOMPARE(edit->lcbSeverity->count(), 4);
    QCOMPARE(edit->lcbTypeErr->currentIndex(), -1);
    QCOMPARE(edit->lcbSeverity->itemText(0), QStringLiteral("Преференциальная правка"));
    QCOMPARE(edit->windowTitle(), QStringLiteral("Редактирование ошибки"));
    // Mode 2 is the Add mode. repeatRoundTrip shows that Edit opens with mode 1.
    QCOMPARE(edit->mode, 2);
    // The program's shortcuts reach the editor while the main window is in the tray.
    QVERIFY(edit->actions().contains(window->actions().aStart));
    QVERIFY(edit->actions().contains(window->actions().aStop));
}

void TestErrorList::acceptWithoutTypeOrSeverityRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("severity");
    // A value of -1 clears the choice in that lookup. Each row leaves at least one lookup empty.
    QTest::newRow("type, no severity") << 2 << -1;
    QTest::newRow("severity, no type") << -1 << 1;
    QTest::newRow("neither") << -1 << -1;
}

void TestErrorList::acceptWithoutTypeOrSeverityRefused()
{
    QFETCH(int, type);
    QFETCH(int, severity);
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    edit->eText->setPlainText(QStringLiteral("kept"));
    edit->lcbTypeErr->setCurrentIndex(type);
    edit->lcbSeverity->setCurrentIndex(severity);
    // Button2 is Accept. Refusal means the same editor instance is still open with its typed text
    // and its choices, and the table is still empty.
    edit->Button2->click();
    QCOMPARE(editor(), edit);
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->eText->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(edit->lcbTypeErr->currentIndex(), type);
    QCOMPARE(errors().recordCount(), 0);
}

void TestErrorList::emptyTextsStoredAsNewLastRecord()
{
    addError(errors(), QStringLiteral("first"), 1, 1, false);
    // The current record is the first one, yet the new record must still go to the end and not
    // next to the current row.
    errors().setRecNo(0);
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    // The lookups store ids, not indexes. Index 6 is saved as TypeErr 7 and index 3 as Severity 4,
    // as checked below.
    edit->lcbTypeErr->setCurrentIndex(6);
    edit->lcbSeverity->setCurrentIndex(3);
    edit->Button2->click();
    QVERIFY(!editor());
    QCOMPARE(errors().recordCount(), 2);
    QCOMPARE(errors().recNo(), 1);
    QCOMPARE(window->errorList().cxGrid1->currentIndex().row(), 1);
    // Boxes left empty are stored as empty strings: each field is valid but empty, unlike the
    // unset fields of addError.
    for (const char* name : {"Source", "Text", "EditText", "Comment"}) {
        QVERIFY2(field(errors(), 1, name).isValid(), name);
        QVERIFY2(field(errors(), 1, name).toString().isEmpty(), name);
    }
    QCOMPARE(field(errors(), 1, "TypeErr"), QVariant(7));
    QCOMPARE(field(errors(), 1, "Severity"), QVariant(4));
    QCOMPARE(field(errors(), 1, "Repeat"), QVariant(false));
    // Accept leaves these three fields unset on the new record.
    for (const char* name : {"TypeErrStr", "SeverityStr", "RepeatStr"})
        QVERIFY2(!field(errors(), 1, name).isValid(), name);
    // The window is gone, and a new editor may open at once.
    QTRY_VERIFY(!window->findChild<TfErrorEdit*>() && QApplication::topLevelWidgets().count(edit) == 0);
}

void TestErrorList::repeatRoundTrip()
{
    addError(errors(), QStringLiteral("recurs"), 3, 2, true);
    // Button7 is Edit. It opens on the current record, here the only one, and loads its fields
    // into the editor.
    window->errorList().Button7->click();
    TfErrorEdit* edit = editor();
    QCOMPARE(edit->mode, 1);
    QVERIFY(edit->cRepeat->isChecked());
    QCOMPARE(edit->eSource->toPlainText(), QStringLiteral("recurs"));
    // currentData is the stored id, so type 3 and severity 2 are chosen by value, not by row
    // position.
    QCOMPARE(edit->lcbTypeErr->currentData(), QVariant(3));
    QCOMPARE(edit->lcbSeverity->currentData(), QVariant(2));
    edit->cRepeat->setChecked(false);
    edit->Button2->click();
    // Still one record: Accept in Edit mode writes over the record it was opened on and does not
    // add one.
    QCOMPARE(errors().recordCount(), 1);
    QCOMPARE(field(errors(), 0, "Repeat"), QVariant(false));
    // The editor is opened a second time to check that the unchecked state was stored and is read
    // back, and then that checking it again is saved as true.
    window->errorList().Button7->click();
    QVERIFY(!editor()->cRepeat->isChecked());
    editor()->cRepeat->setChecked(true);
    editor()->Button2->click();
    QCOMPARE(field(errors(), 0, "Repeat"), QVariant(true));
}

void TestErrorList::pasteFromClipboard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("editText");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedEditText");
    // The paste rule as these rows show it: the clipboard goes into Text when Text is empty,
    // otherwise into EditText when that is empty, otherwise nowhere.
    QTest::newRow("target empty") << QString() << QString() << QStringLiteral("clip") << QString();
    // A single space counts as filled: Text keeps " " and the paste goes to EditText.
    QTest::newRow("target a space") << QStringLiteral(" ") << QString() << QStringLiteral(" ")
                                    << QStringLiteral("clip");
    QTest::newRow("both filled") << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("a")
                                 << QStringLiteral("b");
}

void TestErrorList::pasteFromClipboard()
{
    QFETCH(QString, text);
    QFETCH(QString, editText);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedEditText);
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    edit->eSource->setPlainText(QStringLiteral("source"));
    edit->eText->setPlainText(text);
    edit->eEditText->setPlainText(editText);
    // The editor is called directly here, without any button or shortcut. Source is filled first
    // to show that the paste never goes there, and Comment must stay empty.
    edit->PasteFromClipboard();
    QCOMPARE(edit->eText->toPlainText(), expectedText);
    QCOMPARE(edit->eEditText->toPlainText(), expectedEditText);
    QCOMPARE(edit->eSource->toPlainText(), QStringLiteral("source"));
    QVERIFY(edit->eComment->toPlainText().isEmpty());
}

void TestErrorList::doubleClickPastesInUpperBoxes()
{
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    // Each box is double-clicked at (5, 5) inside its viewport, in this order: Source, Text,
    // EditText, Comment.
    for (QPlainTextEdit* box : {edit->eSource, edit->eText, edit->eEditText, edit->eComment})
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A double click pastes into the three upper boxes, each of which is empty when clicked.
    // Comment ignores the double click.
    QCOMPARE(edit->eSource->toPlainText(), QStringLiteral("clip"));
    QCOMPARE(edit->eText->toPlainText(), QStringLiteral("clip"));
    QCOMPARE(edit->eEditText->toPlainText(), QStringLiteral("clip"));
    QVERIFY(edit->eComment->toPlainText().isEmpty());
}

void TestErrorList::closeBoxWritesNothing()
{
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    // Type and severity are both chosen, so Accept would be allowed. Closing the window must still
    // write nothing.
    edit->lcbTypeErr->setCurrentIndex(0);
    edit->lcbSeverity->setCurrentIndex(0);
    edit->close();
    QVERIFY(!editor());
    QCOMPARE(errors().recordCount(), 0);
    window->errorList().Button8->click();
    QVERIFY(editor());
    // The next Add builds a new editor instance instead of showing the one that was closed.
    QVERIFY(editor() != edit);
    // Cancel also writes nothing and leaves no editor open.
    editor()->Button1->click();
    QVERIFY(!editor());
    QCOMPARE(errors().recordCount(), 0);
}

void TestErrorList::languageSwitchLeavesOpenEditor()
{
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    // Switching the language while the editor is open leaves that editor's texts, including its
    // lookup names, in the language it was built in.
    session->Localize(1);
    QCOMPARE(edit->windowTitle(), QStringLiteral("Редактирование ошибки"));
    QCOMPARE(edit->Label3->text(), QStringLiteral("Текст после редактирования"));
    QCOMPARE(edit->lcbTypeErr->itemText(0), QStringLiteral("Терминология"));
    edit->Button1->click();
    // An editor opened after the switch is built in the new language. itemText(3) is type id 4,
    // the same name the grid shows for type 4 in namesFollowLanguage.
    window->errorList().Button8->click();
    edit = editor();
    const QStringList english
        = {edit->windowTitle(),   edit->Label1->text(),  edit->Label2->text(),          edit->Label3->text(),
           edit->Label5->text(),  edit->Label6->text(),  edit->cRepeat->text(),         edit->Label4->text(),
           edit->Button2->text(), edit->Button1->text(), edit->lcbTypeErr->itemText(3), edit->lcbSeverity->itemText(0)};
    QCOMPARE(english,
             (QStringList{QStringLiteral("Error edit"), QStringLiteral("Source Text"), QStringLiteral("Target Text"),
                          QStringLiteral("Replaced with"), QStringLiteral("Type of Error"), QStringLiteral("Severity"),
                          QStringLiteral("Recurrence"), QStringLiteral("Reviewer's Comment"), QStringLiteral("Accept"),
                          QStringLiteral("Cancel"), QStringLiteral("Grammar, spelling, and punctuation"),
                          QStringLiteral("Preferential")}));
}

void TestErrorList::editStaysWithItsRecord()
{
    addError(errors(), QStringLiteral("one"), 1, 1, false);
    addError(errors(), QStringLiteral("two"), 2, 2, false);
    errors().setRecNo(0);
    window->errorList().Button7->click();
    // The editor is opened on row 0 before the grid's current row moves.
    editor()->eComment->setPlainText(QStringLiteral("changed"));
    // The reviewer moves to the other row while the editor is open.
    window->errorList().cxGrid1->selectRow(1);
    QCOMPARE(errors().recNo(), 1);
    // Accept writes to the record the editor was opened on (row 0), not to the current one. Row
    // 1's Comment stays unset.
    editor()->Button2->click();
    QCOMPARE(field(errors(), 0, "Comment").toString(), QStringLiteral("changed"));
    QVERIFY(!field(errors(), 1, "Comment").isValid());
    QCOMPARE(field(errors(), 1, "Source").toString(), QStringLiteral("two"));
}

void TestErrorList::editedRecordGoneKeepsItsText()
{
    addError(errors(), QStringLiteral("old document"), 1, 1, false);
    window->errorList().Button7->click();
    // Choosing another document empties the list under the open editor.
    session->clearErrors();
    addError(errors(), QStringLiteral("new document"), 2, 2, false);
    editor()->eComment->setPlainText(QStringLiteral("late"));
    // Because the editor's record is gone, Accept refuses: the editor stays open, the typed
    // comment is kept, and the new record is untouched.
    editor()->Button2->click();
    // Nothing goes into the new document's list, and nothing typed is dropped.
    QVERIFY(editor());
    QCOMPARE(editor()->eComment->toPlainText(), QStringLiteral("late"));
    QCOMPARE(errors().recordCount(), 1);
    QVERIFY(!field(errors(), 0, "Comment").isValid());
    // Cancel is the way out of an editor whose record is gone.
    editor()->Button1->click();
    QVERIFY(!editor());
}

void TestErrorList::commandsIdleWhileEditorOpen_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << QStringLiteral("add");
    QTest::newRow("edit") << QStringLiteral("edit");
    QTest::newRow("delete") << QStringLiteral("delete");
    // "double" stands for a double click on the grid, which otherwise acts as Edit.
    QTest::newRow("double click") << QStringLiteral("double");
}

void TestErrorList::commandsIdleWhileEditorOpen()
{
    QFETCH(QString, command);
    addError(errors(), QStringLiteral("one"), 1, 1, false);
    // An Add editor is opened over a list with one record, so Edit, Delete and the double click
    // would each have something to act on.
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    edit->eText->setPlainText(QStringLiteral("pending"));
    if (command == QLatin1String("add"))
        window->errorList().Button8->click();
    else if (command == QLatin1String("edit"))
        window->errorList().Button7->click();
    else if (command == QLatin1String("delete"))
        window->errorList().Button6->click();
    else
        QTest::mouseDClick(window->errorList().cxGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(editor(), edit);
    QCOMPARE(edit->mode, 2);
    QCOMPARE(edit->eText->toPlainText(), QStringLiteral("pending"));
    QCOMPARE(errors().recordCount(), 1);
    // The editor is counted whether it is parented to the main window or stands as a top-level
    // window. A second editor would push the sum above 1.
    QCOMPARE(window->findChildren<TfErrorEdit*>().size() + QApplication::topLevelWidgets().count(edit), 1);
}

void TestErrorList::editAndDeleteIdleOnEmptyList()
{
    // On an empty list, Edit and the double click open nothing, and Delete leaves the count at
    // zero without failing.
    window->errorList().Button7->click();
    QVERIFY(!editor());
    QTest::mouseDClick(window->errorList().cxGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(!editor());
    window->errorList().Button6->click();
    QCOMPARE(errors().recordCount(), 0);
    // On a filled list the double click anywhere is Edit.
    addError(errors(), QStringLiteral("one"), 1, 1, false);
    // The point (10, 10) falls on the first row once it exists, so the double click opens Edit
    // (mode 1) on that record.
    QTest::mouseDClick(window->errorList().cxGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(editor());
    QCOMPARE(editor()->mode, 1);
}

void TestErrorList::deleteAsksNothing()
{
    addError(errors(), QStringLiteral("one"), 1, 1, false);
    addError(errors(), QStringLiteral("two"), 1, 1, false);
    addError(errors(), QStringLiteral("three"), 1, 1, false);
    // Row 1 ("two") is made current before Delete.
    window->errorList().cxGrid1->selectRow(1);
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    window->errorList().Button6->click();
    // Deletion removes the current row. "three" moves up to row 1, and both the table and the grid
    // stay on row 1.
    QCOMPARE(errors().recordCount(), 2);
    QCOMPARE(field(errors(), 1, "Source").toString(), QStringLiteral("three"));
    QCOMPARE(errors().recNo(), 1);
    QCOMPARE(window->errorList().cxGrid1->currentIndex().row(), 1);
    // No question and no new window: the number of top-level windows is the same before and after.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
}

void TestErrorList::namesFollowLanguage()
{
    addError(errors(), QStringLiteral("one"), 4, 2, true);
    // This copy of the whole record is compared after the switch, to show that the shown names
    // come from the stored ids and that no field changes.
    const MemTable::Record before = errors().record(0);
    const QAbstractItemModel* model = window->errorList().cxGrid1->model();
    QCOMPARE(model->index(0, ErrorListModel::clErrType).data().toString(), QStringLiteral("Орфография и пунктуация"));
    QCOMPARE(model->index(0, ErrorListModel::clSeverity).data().toString(), QStringLiteral("Критичная"));
    // Button3 on the main window switches the program to the language whose texts are English. The
    // grid, its headers and the page's buttons follow at once.
    session->child<QPushButton*>("Button3")->click();
    QCOMPARE(model->index(0, ErrorListModel::clErrType).data().toString(),
             QStringLiteral("Grammar, spelling, and punctuation"));
    QCOMPARE(model->index(0, ErrorListModel::clSeverity).data().toString(), QStringLiteral("Critical"));
    QCOMPARE(model->headerData(ErrorListModel::clComment, Qt::Horizontal).toString(),
             QStringLiteral("Reviewer's Comment"));
    QCOMPARE(window->errorList().Button8->text(), QStringLiteral("Add"));
    QCOMPARE(errors().record(0), before);
    // Repeat is shown as a check state in the grid, not as text.
    QCOMPARE(model->index(0, ErrorListModel::clRepeat).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TestErrorList::markupShownAsPlainText()
{
    const QString markup = QStringLiteral("<b>bold</b><br><br><br>&amp;");
    addError(errors(), markup, 1, 1, false);
    addError(errors(), QStringLiteral("x"), 1, 1, false);
    const QAbstractItemModel* model = window->errorList().cxGrid1->model();
    // The cell's display text is the stored string exactly, tags and entity included.
    QCOMPARE(model->index(0, 0).data().toString(), markup);
    // Line breaks in markup would make the row taller than a one-line row; shown as text, they do not.
    window->errorList().cxGrid1->setColumnWidth(0, 600);
    // This builds the option the grid's delegate would use for a wrapping cell 600 wide, so the
    // two size hints are taken under equal conditions.
    QStyleOptionViewItem option;
    option.initFrom(window->errorList().cxGrid1);
    option.features |= QStyleOptionViewItem::WrapText;
    option.rect = QRect(0, 0, 600, 20);
    QAbstractItemDelegate* delegate = window->errorList().cxGrid1->itemDelegate();
    const QSize plain = delegate->sizeHint(option, model->index(0, 0));
    const QSize oneLine = delegate->sizeHint(option, model->index(1, 0));
    // The same height as the one-line "x" row shows that the three br tags are not turned into
    // line breaks.
    QCOMPARE(plain.height(), oneLine.height());
    // At least as wide as the literal markup in the grid's font, so the tags are laid out as
    // characters.
    QVERIFY(plain.width() >= window->errorList().cxGrid1->fontMetrics().horizontalAdvance(markup));
}

void TestErrorList::longPassageRowGrows()
{
    addError(errors(), QStringLiteral("short"), 1, 1, false);
    QString passage;
    // "word " is 5 characters, so 400 repeats give exactly 2000 and truncate() changes nothing.
    // The text wraps at word boundaries.
    while (passage.size() < 2000)
        passage += QStringLiteral("word ");
    passage.truncate(2000);
    addError(errors(), passage, 1, 1, false);
    // QTRY_VERIFY is used because the row may be resized only after events are processed. The long
    // row must be more than ten times the short one.
    QTRY_VERIFY(window->errorList().cxGrid1->rowHeight(1) > 10 * window->errorList().cxGrid1->rowHeight(0));
    // The whole text fits: the row is as tall as the wrapped passage in its column.
    const int column = window->errorList().cxGrid1->columnWidth(0);
    // The 8 pixels subtracted from the column width make room for the cell's side margins before
    // the passage is word-wrapped to find its full height.
    const QRect needed = window->errorList().cxGrid1->fontMetrics().boundingRect(QRect(0, 0, column - 8, 100000),
                                                                                 Qt::TextWordWrap, passage);
    QVERIFY(window->errorList().cxGrid1->rowHeight(1) >= needed.height());
}

void TestErrorList::gridSettings()
{
    auto* grid = qobject_cast<ErrorGrid*>(window->errorList().cxGrid1);
    QVERIFY(grid);
    // Selection is by whole row. Neither the view nor the model allows editing, and Repeat cannot
    // be ticked in the grid.
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    addError(errors(), QStringLiteral("one"), 1, 1, false);
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, ErrorListModel::clRepeat)) & Qt::ItemIsUserCheckable));
    // The columns share out the whole width by their design proportions.
    int total = 0;
    for (int column = 0; column < ErrorListModel::columnCount_; ++column)
        total += grid->columnWidth(column);
    // The column widths must add up to exactly the viewport width, with nothing left over and no
    // horizontal scrolling.
    QCOMPARE(total, grid->viewport()->width());
    // The ratios are measured against column 0. For example, if column 0 is 360 wide, Comment
    // should be 264 ± 8 and Repeat 122 ± 2.
    QVERIFY(qAbs(grid->columnWidth(ErrorListModel::clComment) - grid->columnWidth(0) * 132 / 180) <= 8);
    QVERIFY(qAbs(grid->columnWidth(ErrorListModel::clRepeat) - grid->columnWidth(0) * 61 / 180) <= 2);
    // The band shows the document label's text; the four commands are always enabled.
    QCOMPARE(window->errorList().viewBand->text(), session->child<QLabel*>("lApplicationName")->text());
    for (QPushButton* button : {window->errorList().Button8, window->errorList().Button7, window->errorList().Button6,
                                window->errorList().Button9})
        QVERIFY(button->isEnabled());
}

void TestErrorList::exportNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The rule in these rows: ".xls" is added unless the chosen name already ends with it, in any
    // letter case. So "list.xls.bak" becomes "list.xls.bak.xls".
    QTest::newRow("plain name") << QStringLiteral("list") << QStringLiteral("list.xls");
    QTest::newRow("name with the extension") << QStringLiteral("list.xls") << QStringLiteral("list.xls");
    QTest::newRow("extension in capitals") << QStringLiteral("LIST.XLS") << QStringLiteral("LIST.XLS");
    QTest::newRow("another extension") << QStringLiteral("list.xlsx") << QStringLiteral("list.xlsx.xls");
    QTest::newRow("extension inside the name") << QStringLiteral("list.xls.bak") << QStringLiteral("list.xls.bak.xls");
}

void TestErrorList::exportNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    addError(errors(), QStringLiteral("Исходник"), 2, 3, true);
    // The export is run in English so that the caption and the type and severity names can be
    // compared as text.
    session->Localize(1);
    // This stands in for the file dialog and returns the chosen path. An empty string means the
    // dialog was cancelled.
    window->errorList().askExportName = [&] {
        return dir.filePath(chosen);
    };
    window->errorList().Button9->click();
    QVERIFY(QFile::exists(dir.filePath(written)));
    // Only the written name exists in the folder: no file is left under the name as chosen when
    // the two differ.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(written));
    const QList<QStringList> cells = readCells(dir.filePath(written));
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells.at(1).at(0), QStringLiteral("Source Text"));
    QCOMPARE(cells.at(2).at(0), QStringLiteral("Исходник"));
    // Type 2 and severity 3 are written as their names in columns 3 and 4, not as ids.
    QCOMPARE(cells.at(2).at(3), QStringLiteral("Accuracy"));
    QCOMPARE(cells.at(2).at(4), QStringLiteral("Major"));

    // Cancelling the dialog writes nothing.
    window->errorList().askExportName = [] {
        return QString();
    };
    window->errorList().Button9->click();
    // Still one file, so a cancelled dialog neither writes nor deletes anything.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestErrorList::chosenTwiceAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("replace");
    // Each row exports twice to the same choice. The first export meets no file; the second meets
    // the file left by the first.
    QTest::newRow("\"Review.xls\" chosen twice, replaced") << QStringLiteral("Review.xls") << true;
    QTest::newRow("\"Review.xls\" chosen twice, kept") << QStringLiteral("Review.xls") << false;
    // The bare name resolves to Review.xls, so the second export finds that file and must still
    // ask.
    QTest::newRow("\"Review\" chosen twice, replaced") << QStringLiteral("Review") << true;
}

void TestErrorList::chosenTwiceAsksBeforeReplacing()
{
    QFETCH(QString, chosen);
    QFETCH(bool, replace);
    QTemporaryDir dir;
    QStringList questions;
    // This records each question's text and answers with the row's choice, in place of the
    // always-yes handler from init().
    StandardMessage::setQuestionHandler([&](const QString&, const QString& text) {
        questions.append(text);
        return replace;
    });
    session->Localize(1);
    window->errorList().askExportName = [&] {
        return dir.filePath(chosen);
    };
    addError(errors(), QStringLiteral("first"), 1, 1, false);
    window->errorList().Button9->click();
    QVERIFY(questions.isEmpty());
    addError(errors(), QStringLiteral("second"), 1, 1, false);
    window->errorList().Button9->click();
    const QString path = dir.filePath(QStringLiteral("Review.xls"));
    // The question names the full path with the extension added, in English because of
    // Localize(1).
    QCOMPARE(questions, QStringList(QStringLiteral("The file \"%1\" already exists. Replace it?").arg(path)));
    // One file, the one that was chosen; it holds the list of the export that was allowed to write it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("Review.xls")));
    // Replacing writes the second list (two records, 2 + 2 rows). Keeping leaves the first
    // export's single record (2 + 1 rows).
    QCOMPARE(readCells(path).size(), replace ? 4 : 3);
}

void TestErrorList::longCaptureKeptWhole()
{
    // A long paragraph captured with Alt+E: every character reaches the list, the file and the workbook.
    QString paragraph;
    // The loop stops once 3500 characters are reached. After truncation, "конец." makes the text
    // exactly 3506 characters, so a cut anywhere would lose the end marker.
    for (int i = 0; paragraph.size() < 3500; ++i)
        paragraph += QStringLiteral("Абзац %1 длинного перевода, ").arg(i);
    paragraph.truncate(3500);
    paragraph += QStringLiteral("конец.");
    QApplication::clipboard()->setText(paragraph);
    window->errorList().Button8->click();
    TfErrorEdit* edit = editor();
    edit->PasteFromClipboard();
    edit->lcbTypeErr->setCurrentIndex(0);
    edit->lcbSeverity->setCurrentIndex(0);
    // The Accept handler is called directly. Index 0 in both lookups makes the input acceptable.
    edit->Button2Click();
    QCOMPARE(errors().recordCount(), 1);
    QCOMPARE(field(errors(), 0, "Text").toString(), paragraph);

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("errors.dat"));
    // save() returns an empty string on success, so any error text fails this comparison.
    QCOMPARE(ErrorsFile::save(errors(), saved), QString());
    // A separate data module is built, given its tables, and then loaded from the saved file, so
    // the check reads only what the file holds.
    Tdm loaded;
    loaded.createTables();
    QVERIFY(ErrorsFile::load(*loaded.cdsErrors, saved));
    QCOMPARE(field(*loaded.cdsErrors, 0, "Text").toString(), paragraph);

    window->errorList().askExportName = [&] {
        return dir.filePath(QStringLiteral("long"));
    };
    window->errorList().Button9->click();
    // Row 2 is the record and column 1 its Text, which must hold the whole paragraph.
    QCOMPARE(readCells(dir.filePath(QStringLiteral("long.xls"))).at(2).at(1), paragraph);
}

void TestErrorList::exportLeavesEditorInputOut()
{
    QTemporaryDir dir;
    addError(errors(), QStringLiteral("stored"), 1, 1, false);
    // An Add editor stays open, holding input that has not been accepted.
    window->errorList().Button8->click();
    QVERIFY(editor());
    editor()->eSource->setPlainText(QStringLiteral("pending input"));
    window->errorList().askExportName = [&] {
        return dir.filePath(QStringLiteral("open"));
    };
    window->errorList().Button9->click();
    const QList<QStringList> cells = readCells(dir.filePath(QStringLiteral("open.xls")));
    // Only the stored record is exported; the editor's pending input is neither written nor
    // accepted.
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells.at(2).at(0), QStringLiteral("stored"));
    // The export leaves the editor open with its input as typed.
    QVERIFY(editor());
    QCOMPARE(editor()->eSource->toPlainText(), QStringLiteral("pending input"));
}

void TestErrorList::failedExportShowsMessage()
{
    // A folder that cannot be written, for real: a read-only mount (tests run as root, so modes do not stop them).
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(folder));
    // A failed mount skips the test instead of failing it.
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=1m"), QStringLiteral("tmpfs"), folder})
        != 0)
        QSKIP("a tmpfs cannot be mounted here (needs root)");
    // The unmount runs when the test leaves, even on a failed check. It is declared before
    // restore, so it runs after the handler has been reset.
    auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {folder}); });
    // A file is written while the mount is still writable, then the mount is remounted read-only,
    // so the export meets an existing file that it cannot replace.
    QFile earlier(folder + QStringLiteral("/list.xls"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
    earlier.close();
    QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder}),
             0);

    addError(errors(), QStringLiteral("kept"), 1, 1, false);
    QStringList messages;
    // Messages are collected instead of shown, so the count and the text can be checked.
    StandardMessage::setHandler([&](const QString&, const QString& text) { messages.append(text); });
    auto restore = qScopeGuard([] { StandardMessage::setHandler({}); });
    session->Localize(1);
    window->errorList().askExportName = [&] {
        return folder + QStringLiteral("/list");
    };
    window->errorList().Button9->click();

    // Exactly one message names the path with the extension added. The list keeps its record, and
    // the earlier file keeps its bytes.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(folder + QStringLiteral("/list.xls")), qPrintable(messages.first()));
    QVERIFY(messages.first().startsWith(QStringLiteral("The file")));
    QCOMPARE(errors().recordCount(), 1);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier export"));
}

void TestErrorList::exportCarriesQualityScore_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<qint32>("planCnt");
    // Five texts are checked: the second sheet's name, the total row's caption and error count,
    // then the size figure and the score figure.
    QTest::addColumn<QStringList>("expected"); // sheet name, the total caption and count, size, score

    // 1 + 5 + 25 = 31 points over 10,000 characters.
    QTest::newRow("English, planned size")
        << 1 << 10000
        << QStringList{QStringLiteral("Quality score"), QStringLiteral("Total"), QStringLiteral("3"),
                       QStringLiteral("10000"), QStringLiteral("3.1")};
    // With planCnt 0, both the size cell and the score cell hold the same message instead of a
    // number.
    QTest::newRow("Russian, size not set")
        << 0 << 0
        << QStringList{QStringLiteral("Оценка качества"), QStringLiteral("Итого"), QStringLiteral("3"),
                       QStringLiteral("Не задан размер редактируемого текста"),
                       QStringLiteral("Не задан размер редактируемого текста")};
}

// The exported workbook's second sheet holds the score of the list as it stands, over the job's planned size.
void TestErrorList::exportCarriesQualityScore()
{
    QFETCH(qint32, language);
    QFETCH(qint32, planCnt);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    addError(errors(), QStringLiteral("one"), 1, 4, false);
    addError(errors(), QStringLiteral("two"), 4, 3, true);
    addError(errors(), QStringLiteral("three"), 4, 2, false);
    session->Localize(language);
    // The planned size is set on the tracker's state before the export reads it.
    session->tracker().state().planCnt = planCnt;
    window->errorList().askExportName = [&] {
        return dir.filePath(QStringLiteral("scored"));
    };
    window->errorList().Button9->click();

    const QString path = dir.filePath(QStringLiteral("scored.xls"));
    // The first sheet is unchanged by the second: two leading rows plus the three records.
    QCOMPARE(readCells(path).size(), 2 + 3);
    const QList<QStringList> quality = readSheet(path, 1);
    // The name row, title, blank, captions, seven types and the total, weights, points, blank, six figures.
    QCOMPARE(quality.size(), 1 + 3 + 8 + 2 + 1 + 6);
    // After the name row, the title, the blank row and the caption row, the seven type rows take
    // indexes 4 to 10, so the total is at 11.
    const QStringList& total = quality.at(1 + 3 + 7);
    // The figures start at index 15 (after the weights at 12, the points at 13 and the blank at
    // 14), so indexes 17 and 18 are the third and fourth figures, read from column 1.
    const QStringList got{quality.at(0).at(0), total.at(0), total.at(5), quality.at(1 + 3 + 8 + 3 + 2).at(1),
                          quality.at(1 + 3 + 8 + 3 + 3).at(1)};
    QCOMPARE(got, expected);
    // Grammar: one major, one critical.
    QCOMPARE(quality.at(1 + 3 + 3).mid(1),
             QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                          QStringLiteral("2")}));

    // A page without a quality table writes the error sheet alone.
    window->errorList().qualityTable = nullptr;
    window->errorList().Button9->click();
    // Sheet 1 is missing, so readSheet returns no rows at all, not even a name row.
    QVERIFY(readSheet(path, 1).isEmpty());
    QCOMPARE(readCells(path).size(), 2 + 3);
}

// QTEST_MAIN supplies main(), which creates the application and runs every slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestErrorList)
#include "TestErrorList.moc"
