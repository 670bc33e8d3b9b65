/*
 * Drives the dialogs with simulated QtTest input. Modal dialogs go through execWith, which
 * performs the user's actions inside exec()'s event loop. The window chooser and the notice are
 * shown without a modal loop. init() replaces StandardMessage's handler with one that records
 * "caption|text" strings, and cleanup() restores it with an empty handler. The chooser gets its
 * titles and window ids from FakeWindowSystem.
 */
#include "FakeWindowSystem.h"
#include "dialogs/StandardMessage.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <limits>

namespace {
// Runs the dialog's modal loop; while it runs, `act` plays the user's part.
template <typename Action> int execWith(ModalForm& dialog, Action act)
{
    // The zero-delay timer fires only once exec() has started its loop, so the action runs while
    // the dialog is modal. Closing with done(-1) makes exec() return -1, the result the closing
    // rows expect when a dialog stays open.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        act();
        // Whatever the action left open is closed, so a failing check cannot hang the test.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    return dialog.exec();
}

// Gives the centre of a row's rectangle in viewport coordinates, which is where the mouse events
// are sent.
QPoint pointOf(QListWidget* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}
} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chooserFill_data();
    void chooserFill();
    void chooserDoubleClick_data();
    void chooserDoubleClick();
    void chooserButtonsFollowTheWindow();

    void sizeHandedBack_data();
    void sizeHandedBack();
    void timeHandedBack_data();
    void timeHandedBack();
    void closing_data();
    void closing();
    void commentKeptBetweenShowings();
    void notice_data();
    void notice();
    void aboutByLanguage_data();
    void aboutByLanguage();
    void designTexts();

private:
    // Messages recorded by the handler that init() installs, each stored as caption, a '|' and the
    // text.
    QStringList messages;
};

void TestDialogs::init()
{
    // Clearing the list first keeps messages from one test or data row out of the next.
    messages.clear();
    StandardMessage::setHandler(
        [this](const QString& caption, const QString& text) { messages << caption + QLatin1Char('|') + text; });
}

void TestDialogs::cleanup()
{
    StandardMessage::setHandler({});
}

void TestDialogs::chooserFill_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("expectedMessages");

    // An empty list gives no message. Titles are listed in the order given, with duplicates kept.
    // An unavailable list (nullopt) produces exactly one message.
    QTest::newRow("no windows") << true << QStringList() << QStringList();
    QTest::newRow("topmost first, duplicates kept")
        << true << QStringList{QStringLiteral("b.docx - Writer"), QStringLiteral("a"), QStringLiteral("a")}
        << QStringList();
    QTest::newRow("list unavailable") << false << QStringList() << QStringList{QStringLiteral("Scrivlet|1")};
}

void TestDialogs::chooserFill()
{
    QFETCH(bool, available);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, expectedMessages);

    FakeWindowSystem windows;
    TfSelectApplication chooser;
    chooser.setWindowSystem(&windows);
    // A list left from an earlier showing must not survive the next one.
    windows.titles = QStringList{QStringLiteral("earlier")};
    chooser.show();
    chooser.hide();

    windows.titles = available ? std::optional<QStringList>(titles) : std::nullopt;
    windows.ids.clear();
    // The ids go up by one per title, so each row's windowRole value can be checked against its
    // row number.
    for (qsizetype i = 0; i < titles.size(); ++i)
        windows.ids.append(0x400001 + quint64(i));
    chooser.show();

    QStringList listed;
    for (int row = 0; row < chooser.cxListBox1->count(); ++row) {
        listed << chooser.cxListBox1->item(row)->text();
        // Each entry carries its window, which the job keeps.
        QCOMPARE(chooser.cxListBox1->item(row)->data(TfSelectApplication::windowRole).toULongLong(),
                 0x400001 + quint64(row));
    }
    QCOMPARE(listed, titles);
    QCOMPARE(chooser.bSelect->isEnabled(), !titles.isEmpty());
    // Select is enabled only when there are entries. The first row is made current, and an empty
    // list leaves the current row at -1.
    QCOMPARE(chooser.cxListBox1->currentRow(), titles.isEmpty() ? -1 : 0);
    QCOMPARE(messages, expectedMessages);
}

void TestDialogs::chooserDoubleClick_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("onEntry");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<int>("expectedRow");

    const QStringList two{QStringLiteral("first"), QStringLiteral("second")};
    // A double click on entry 1 accepts the dialog and selects that row. A double click below the
    // last of two entries still accepts, keeping row 0. With an empty list the result is 0 and the
    // dialog stays open.
    QTest::newRow("on an entry") << two << true << ModalForm::mrOk << 1;
    QTest::newRow("below the last entry") << two << false << ModalForm::mrOk << 0;
    QTest::newRow("empty list") << QStringList() << false << 0 << -1;
}

void TestDialogs::chooserDoubleClick()
{
    QFETCH(QStringList, titles);
    QFETCH(bool, onEntry);
    QFETCH(int, expectedResult);
    QFETCH(int, expectedRow);

    FakeWindowSystem windows;
    windows.titles = titles;
    TfSelectApplication chooser;
    chooser.setWindowSystem(&windows);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));

    QListWidget* list = chooser.cxListBox1;
    // The empty-area point is 20 px from the left edge and 5 px above the bottom of the viewport.
    // The next two checks confirm whether it hits an item.
    const QPoint target = onEntry ? pointOf(list, 1) : QPoint(20, list->viewport()->height() - 5);
    QVERIFY(!onEntry || list->indexAt(target).isValid());
    QVERIFY(onEntry || !list->indexAt(target).isValid());
    // A single click comes before the double click, as with a real mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, target);

    QCOMPARE(chooser.result(), expectedResult);
    QCOMPARE(chooser.isVisible(), expectedResult == 0);
    QCOMPARE(list->currentRow(), expectedRow);
    QCOMPARE(list->selectedItems().size(), expectedRow < 0 ? 0 : 1);
}

void TestDialogs::chooserButtonsFollowTheWindow()
{
    TfSelectApplication chooser;
    chooser.show();
    chooser.resize(700, 400);
    // The buttons are 75 x 30, 3 px from the right edge and 6 px apart. The list keeps a 3 px
    // margin above a 36 px strip. For 700 x 400 this gives Button2 at (622, 367), bSelect at (541,
    // 367) and the list at (3, 3, 694, 358). QTRY waits for the resize to be laid out.
    QTRY_COMPARE(chooser.Button2->mapTo(&chooser, QPoint()), QPoint(700 - 3 - 75, 400 - 36 + 3));
    QCOMPARE(chooser.bSelect->mapTo(&chooser, QPoint()), QPoint(700 - 3 - 75 - 6 - 75, 400 - 36 + 3));
    QCOMPARE(chooser.bSelect->size(), QSize(75, 30));
    QCOMPARE(chooser.cxListBox1->geometry(), QRect(3, 3, 700 - 6, 400 - 36 - 6));
}

void TestDialogs::sizeHandedBack_data()
{
    QTest::addColumn<int>("value");
    // The extreme int values test whether the count field accepts and returns the full int range
    // after OK.
    QTest::newRow("lowest") << std::numeric_limits<int>::min();
    QTest::newRow("zero") << 0;
    QTest::newRow("highest") << std::numeric_limits<int>::max();
}

void TestDialogs::sizeHandedBack()
{
    QFETCH(int, value);
    TfEditCnt dialog;
    dialog.eCnt->setValue(12);
    const int result = execWith(dialog, [&] {
        dialog.eCnt->setValue(value);
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    });
    QCOMPARE(result, ModalForm::mrOk);
    QCOMPARE(dialog.eCnt->value(), value);
}

void TestDialogs::timeHandedBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("expected");
    // Typing starts in the hour section, and four digits fill hours and then minutes: "0130" gives
    // 01:30.
    QTest::newRow("one and a half hours") << QStringLiteral("0130") << QTime(1, 30);
    QTest::newRow("latest") << QStringLiteral("2359") << QTime(23, 59);
}

void TestDialogs::timeHandedBack()
{
    QFETCH(QString, typed);
    QFETCH(QTime, expected);
    TfEditTime dialog;
    QCOMPARE(dialog.eTime->time(), QTime(0, 0));
    const int result = execWith(dialog, [&] {
        dialog.eTime->setFocus();
        dialog.eTime->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(dialog.eTime, typed);
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    });
    QCOMPARE(result, ModalForm::mrOk);
    QCOMPARE(dialog.eTime->time(), expected);
}

void TestDialogs::closing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<int>("expectedResult");

    // Cancel and the close box both give mrCancel. Escape and Enter in the edit leave the dialog
    // open, so execWith ends it with -1. Enter on a focused OK button accepts.
    QTest::newRow("Cancel") << QStringLiteral("cancel") << false << ModalForm::mrCancel;
    QTest::newRow("close box") << QStringLiteral("close") << false << ModalForm::mrCancel;
    QTest::newRow("Escape") << QStringLiteral("escape") << true << -1;
    QTest::newRow("Enter in the edit") << QStringLiteral("enter") << true << -1;
    QTest::newRow("Enter on focused OK") << QStringLiteral("enterOk") << false << ModalForm::mrOk;
}

void TestDialogs::closing()
{
    QFETCH(QString, action);
    QFETCH(bool, staysOpen);
    QFETCH(int, expectedResult);

    TfEditCnt dialog;
    bool openAfter = false;
    const int result = execWith(dialog, [&] {
        if (action == QLatin1String("cancel")) {
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        } else if (action == QLatin1String("close")) {
            dialog.close();
        } else if (action == QLatin1String("escape")) {
            dialog.eCnt->setFocus();
            QTest::keyClick(dialog.eCnt, Qt::Key_Escape);
        } else if (action == QLatin1String("enter")) {
            dialog.eCnt->setFocus();
            QTest::keyClick(dialog.eCnt, Qt::Key_Return);
        } else {
            dialog.Button2->setFocus();
            QTest::keyClick(dialog.Button2, Qt::Key_Return);
        }
        // Recorded inside the action, before execWith's done(-1) would hide a dialog that stayed
        // open.
        openAfter = dialog.isVisible();
    });
    QCOMPARE(openAfter, staysOpen);
    QCOMPARE(result, expectedResult);
}

// The same dialog object is shown twice. The text typed and confirmed the first time is offered
// again the second time.
void TestDialogs::commentKeptBetweenShowings()
{
    TfComment dialog;
    QVERIFY(dialog.Memo1->toPlainText().isEmpty());
    int result = execWith(dialog, [&] {
        QTest::keyClicks(dialog.Memo1, QStringLiteral("Good terminology."));
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    });
    QCOMPARE(result, ModalForm::mrOk);

    QString offered;
    result = execWith(dialog, [&] {
        offered = dialog.Memo1->toPlainText();
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    QCOMPARE(result, ModalForm::mrCancel);
    QCOMPARE(offered, QStringLiteral("Good terminology."));
}

void TestDialogs::notice_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("fifteen minutes left") << 200;
    QTest::newRow("idle pause") << 450;
}

void TestDialogs::notice()
{
    QFETCH(int, width);
    TfDialog dialog;
    // The width comes from the caller and the height stays at 75. For a width of 200, the label
    // sits at (12, 10) at its size hint, and Button1 sits at (122, 43).
    dialog.setNotice(QStringLiteral("A notice of some length"), width);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scrivlet"));
    QCOMPARE(dialog.size(), QSize(width, 75));
    QCOMPARE(dialog.Label1->geometry(), QRect(QPoint(12, 10), dialog.Label1->sizeHint()));
    QTRY_COMPARE(dialog.Button1->mapTo(&dialog, QPoint()), QPoint(width - 3 - 75, 75 - 35 + 3));
}

void TestDialogs::aboutByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<bool>("logoShown");

    // Languages 0 and 1 each set their own Label1 text and show cxImage2. Any other value leaves
    // Label1's earlier text and hides cxImage2. cxImage1 is hidden in every case, even though it
    // was shown beforehand.
    QTest::newRow("Russian") << 0 << QStringLiteral("Тел. +1 202 555 0143 ") << true;
    QTest::newRow("English") << 1 << QStringLiteral("Phone: +1 202 555 0143 ") << true;
    QTest::newRow("other value") << 2 << QStringLiteral("earlier text") << false;
}

void TestDialogs::aboutByLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, telephone);
    QFETCH(bool, logoShown);

    // The logo must be compiled into the resources, or the image checks below would not mean
    // anything.
    QVERIFY(QFile::exists(QStringLiteral(":/about/logo.svg")));
    TfAbout about;
    // The language is read through this source when the dialog is shown, so the checks inside the
    // action see the texts that were applied.
    about.setLanguageSource([language] { return static_cast<Language>(language); });
    about.Label1->setText(QStringLiteral("earlier text"));
    about.cxImage1->show();

    const int result = execWith(about, [&] {
        QCOMPARE(about.Label1->text(), telephone);
        QCOMPARE(about.cxImage2->isVisible(), logoShown);
        QVERIFY(!about.cxImage1->isVisible());
        QVERIFY(about.cxHyperLinkEdit1->text().contains(QStringLiteral("href=\"https://www.example.com/scrivlet\"")));
        QTest::mouseClick(about.Button1, Qt::LeftButton);
    });
    QCOMPARE(result, ModalForm::mrCancel);
}

// No language source is set, so each constructor leaves the Russian design-time texts in place.
void TestDialogs::designTexts()
{
    // What each dialog holds before the language is first applied.
    TfSelectApplication chooser;
    TfEditCnt size;
    TfEditTime time;
    TfComment comment;
    TfDialog notice;
    TfAbout about;
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Выберите приложение"));
    QCOMPARE(chooser.bSelect->text(), QStringLiteral("Выбрать"));
    QCOMPARE(size.windowTitle(), QStringLiteral("Задать объем редактирования"));
    QCOMPARE(size.Label1->text(), QStringLiteral("Введите количество символов редактируемого текста с пробелами:"));
    QCOMPARE(size.Button2->text(), QStringLiteral("Применить"));
    QCOMPARE(time.windowTitle(), QStringLiteral("Задать время работы"));
    QCOMPARE(time.Label1->text(), QStringLiteral("Введите требуемое время для редактирования:"));
    QCOMPARE(comment.Label1->text(), QStringLiteral("Комментарий редактора"));
    QCOMPARE(comment.Button1->text(), QStringLiteral("Отмена"));
    QCOMPARE(notice.Button1->text(), QStringLiteral("Закрыть"));
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе..."));
}

QTEST_MAIN(TestDialogs)
#include "TestDialogs.moc"
