/*
 * Checks, with Qt Test, the accessible names and roles that the main window, the error editor, the
 * small dialogs and the report preview give a screen reader, once in Russian and once in English.
 * Most data functions build rows through addColumns and addRows: a control key, a language index,
 * the expected name and the expected role. The test then switches the session's language, resolves
 * the key to an accessible interface through a key lookup, and compares text(Name) and role().
 * init builds a fresh TestSession for every row, and cleanup destroys it. nothingUnnamed instead
 * walks each window's accessible tree through collectUnnamed and lists every control that lacks a
 * name or a role of its own.
 */
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "FakeWindowSystem.h"
#include "JobTracker.h"
#include "KeystrokeChartView.h"
#include "NavBar.h"
#include "NavBarLink.h"
#include "ReportFixture.h"
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "Tdm.h"
#include "TestSession.h"
#include "TfErrorEdit.h"
#include "dialogs/StandardMessage.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {
// A null interface gives an empty string, so a caller can pass the result of
// queryAccessibleInterface straight in and get a readable QCOMPARE mismatch rather than a crash.
QString nameOf(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : QString();
}

// A widget a user reads or works: it must carry a name and a role of its own.
bool mustBeNamed(const QWidget* widget)
{
    // These kinds always count, whatever they show. Item views and labels are judged below by
    // their content, and every other widget is exempt.
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QTabBar*>(widget) || qobject_cast<const KeystrokeChartView*>(widget))
        return true;
    // A view with no model shows nothing, so it need not be named.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        return view->model() != nullptr;
    // Labels used as spacers, with no text and no pixmap, are exempt; a label with either must be
    // named.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    return false;
}

// Walks the accessible tree under a window and lists every visible control that a reader would meet without a
// name or with no role of its own. The cells of a view are its model's business and are not walked.
void collectUnnamed(QAccessibleInterface* iface, QStringList& faults)
{
    // A null or invisible interface prunes its whole subtree. Controls on a hidden tab page are
    // therefore not reached, which is why nothingUnnamed walks the main window once per tab.
    if (!iface || iface->state().invisible)
        return;
    QObject* object = iface->object();
    // Interfaces not backed by a widget, such as items or actions, are not judged themselves, but
    // their children are still walked.
    const auto* widget = qobject_cast<QWidget*>(object);
    if (widget && mustBeNamed(widget)) {
        const QAccessible::Role role = iface->role();
        // Client and NoRole are the generic roles a widget gets without an interface of its own,
        // so they count like an empty name. Each entry reads as objectName (class): role as its
        // enum number, name "text".
        if (iface->text(QAccessible::Name).isEmpty() || role == QAccessible::Client || role == QAccessible::NoRole)
            faults << QStringLiteral("%1 (%2): role %3, name \"%4\"")
                          .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                          .arg(role)
                          .arg(iface->text(QAccessible::Name));
        // Stops after judging the view itself, so its cells and headers are not listed.
        if (qobject_cast<const QAbstractItemView*>(widget))
            return;
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), faults);
}

// An empty list means every named control in the window passed.
QStringList unnamedControls(QWidget* window)
{
    QStringList faults;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), faults);
    return faults;
}

// The column order must match both the order of the << in addRows and the QFETCH calls in each
// test. nothingUnnamed_data declares its own two columns instead.
void addColumns()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
}

// One row per language: the same control, its caption in Russian and in English.
void addRows(const char* control, const QString& russian, const QString& english, QAccessible::Role role)
{
    // Row tags read "<control> RUS" and "<control> ENG", so the window's own row, with key "",
    // gets " RUS" and " ENG". Index 0 goes with the Russian name and 1 with the English one. The
    // tests cast this int to Language.
    const QString key = QString::fromLatin1(control);
    QTest::addRow("%s RUS", control) << key << 0 << russian << role;
    QTest::addRow("%s ENG", control) << key << 1 << english << role;
}
} // namespace

// The accessible names and roles of the main window, the error editor, the dialogs and the report preview, as a
// screen reader and a GUI test see them, in both languages.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void mainWindow_data();
    void mainWindow();
    void figuresCarryTheirValues();
    void linksFollowTheirActions();
    void gridNamedByItsBand();
    void errorEditor_data();
    void errorEditor();
    void dialogs_data();
    void dialogs();
    void reportToolbar_data();
    void reportToolbar();
    void nothingUnnamed_data();
    void nothingUnnamed();

private:
    // Resolves a key to the control's accessible interface, or nullptr when nothing matches, so
    // the caller's QVERIFY fails.
    QAccessibleInterface* mainWindowControl(const QString& key) const;
    QObject* dialogControl(const QString& key) const;

    // Keeps the temporary data home alive while a row runs. The next init replaces it, which
    // removes the old directory.
    std::unique_ptr<QTemporaryDir> dataHome;
    Tdm* dm = nullptr;
    FakeWindowSystem* windows = nullptr;
    // Owns the main window and its forms. The raw pointers next to it point into the session and
    // are only valid until cleanup.
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

void TestAccessibility::initTestCase()
{
    // As an assistive technology would: the interfaces then also send their change events.
    QAccessible::setActive(true);
}

void TestAccessibility::init()
{
    // Messages sent through StandardMessage are swallowed while a row runs. cleanup clears the
    // handler again with an empty one.
    StandardMessage::setHandler([](const QString&, const QString&) {});
    // XDG_DATA_HOME is pointed at a new empty directory before the session is built, so whatever
    // the session keeps under the data home starts empty and no two rows share it.
    dataHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    session = std::make_unique<TestSession>();
    window = &session->window();
    dm = &session->data();
    // This cast only holds while TestSession's window system is a FakeWindowSystem.
    windows = static_cast<FakeWindowSystem*>(&session->windowSystem());
    // With the timer stopped, nothing refreshes the window between setup and the checks. Tests
    // call ActionManager1Update themselves when they need a refresh.
    session->tickTimer().stop();
    // The window is shown and exposed before any interface is queried.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestAccessibility::cleanup()
{
    // Destroying the session also destroys the main window, so the borrowed pointer is cleared
    // with it.
    session.reset();
    window = nullptr;
    StandardMessage::setHandler({});
}

// "link:<action>" a command bar link, "tab:<i>" a tab, "header:<i>" a column header of the grid, "menu:<action>"
// an entry of the tray menu, anything else a widget of the window by its object name ("" the window).
QAccessibleInterface* TestAccessibility::mainWindowControl(const QString& key) const
{
    // kind is the text before the first colon and which is everything after it. A key with no
    // colon, such as "Button3", gives kind "Button3" and an empty which, and falls through to the
    // lookup by object name at the end.
    const QString kind = key.section(QLatin1Char(':'), 0, 0);
    const QString which = key.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("link")) {
        // The bar's item list can hold null entries, which are skipped.
        for (NavBarLink* link : session->child<NavBar*>("dxNavBar1")->items()) {
            if (link && link->action()->objectName() == which)
                return QAccessible::queryAccessibleInterface(link);
        }
        return nullptr;
    }
    if (kind == QLatin1String("tab")) {
        QAccessibleInterface* bar
            = QAccessible::queryAccessibleInterface(session->child<QTabWidget*>("cxPageControl1")->tabBar());
        return bar ? bar->child(which.toInt()) : nullptr;
    }
    if (kind == QLatin1String("header")) {
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window->errorList().cxGrid1);
        // The grid's children mix headers with other items, so only ColumnHeader children are
        // counted. With "header:4", the post-decrement takes column from 4 down to 0 over the
        // first four headers, and the fifth header matches.
        int column = which.toInt();
        for (int i = 0; grid && i < grid->childCount(); ++i) {
            if (grid->child(i)->role() == QAccessible::ColumnHeader && column-- == 0)
                return grid->child(i);
        }
        return nullptr;
    }
    if (kind == QLatin1String("menu")) {
        // This relies on the menu's accessible children being in the same order as
        // QMenu::actions(), so that entry i is child i. Separators are actions too, so they keep
        // both counts aligned.
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(session->child<QMenu*>("PopupMenu1"));
        const QList<QAction*> entries = session->child<QMenu*>("PopupMenu1")->actions();
        for (qsizetype i = 0; menu && i < entries.size(); ++i) {
            if (entries.at(i)->objectName() == which)
                return menu->child(static_cast<int>(i));
        }
        return nullptr;
    }
    if (key.isEmpty())
        return QAccessible::queryAccessibleInterface(window);
    // An unknown object name gives a null widget, which yields a null interface and a failing
    // QVERIFY in the caller.
    return QAccessible::queryAccessibleInterface(window->findChild<QWidget*>(key));
}

void TestAccessibility::mainWindow_data()
{
    addColumns();
    // The empty key stands for the main window itself, whose name is its title.
    addRows("", QStringLiteral("Scrivlet"), QStringLiteral("Scrivlet"), QAccessible::Window);
    addRows("link:aSelectDocument", QStringLiteral("Выбрать документ..."), QStringLiteral("Select document..."),
            QAccessible::Button);
    addRows("link:aEnterSize", QStringLiteral("Задать объем редактирования..."),
            QStringLiteral("Enter size of reviewed text..."), QAccessible::Button);
    addRows("link:aStart", QStringLiteral("Старт"), QStringLiteral("Start"), QAccessible::Button);
    addRows("link:aReport", QStringLiteral("Отчет"), QStringLiteral("Report"), QAccessible::Button);
    addRows("link:aJobs", QStringLiteral("Работы..."), QStringLiteral("Jobs..."), QAccessible::Button);
    addRows("link:aClose", QStringLiteral("Выход"), QStringLiteral("Exit"), QAccessible::Button);
    // The language buttons keep their captions in both languages.
    addRows("Button3", QStringLiteral("ENG"), QStringLiteral("ENG"), QAccessible::Button);
    addRows("Button2", QStringLiteral("RUS"), QStringLiteral("RUS"), QAccessible::Button);
    addRows("tab:0", QStringLiteral("Общие"), QStringLiteral("Common"), QAccessible::PageTab);
    addRows("tab:1", QStringLiteral("Перечень ошибок"), QStringLiteral("List of errors"), QAccessible::PageTab);
    addRows("cTime", QStringLiteral("На работу с документом затрачено:"), QStringLiteral("Time spent:"),
            QAccessible::StaticText);
    addRows("Chart1", QStringLiteral("Количество значимых нажатий в минуту"),
            QStringLiteral("Number of useful keystrokes per minute"), QAccessible::Chart);
    // With no document selected, the band and the grid read the same words. gridNamedByItsBand
    // covers the case where a document is selected.
    addRows("viewBand", QStringLiteral("Документ не выбран"), QStringLiteral("Document is not selected"),
            QAccessible::StaticText);
    addRows("cxGrid1", QStringLiteral("Документ не выбран"), QStringLiteral("Document is not selected"),
            QAccessible::Table);
    // The index counts column headers only, so 4 is the fifth header.
    addRows("header:0", QStringLiteral("Исходный текст"), QStringLiteral("Source Text"), QAccessible::ColumnHeader);
    addRows("header:4", QStringLiteral("Серьезность ошибки"), QStringLiteral("Severity"), QAccessible::ColumnHeader);
    addRows("Button8", QStringLiteral("Добавить"), QStringLiteral("Add"), QAccessible::Button);
    addRows("Button7", QStringLiteral("Изменить"), QStringLiteral("Edit"), QAccessible::Button);
    addRows("Button6", QStringLiteral("Удалить"), QStringLiteral("Delete"), QAccessible::Button);
    addRows("Button9", QStringLiteral("Экспорт"), QStringLiteral("Export"), QAccessible::Button);
    // Menu entries are keyed by their action's object name, not by their position.
    addRows("menu:aEnterTime", QStringLiteral("Задать лимит времени работы..."), QStringLiteral("Enter time limit..."),
            QAccessible::MenuItem);
    addRows("menu:N6", QStringLiteral("Старт"), QStringLiteral("Start"), QAccessible::MenuItem);
    addRows("menu:aJobs", QStringLiteral("Работы..."), QStringLiteral("Jobs..."), QAccessible::MenuItem);
    addRows("menu:aAbout", QStringLiteral("О программе..."), QStringLiteral("About..."), QAccessible::MenuItem);
}

void TestAccessibility::mainWindow()
{
    QFETCH(QString, control);
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    // From the other language, so a name that does not follow the switch shows.
    session->Localize(static_cast<Language>(1 - language));
    session->Localize(static_cast<Language>(language));
    // The links take their text and enabled state from their actions, so the actions are refreshed
    // as the idle pass would do it.
    session->ActionManager1Update();
    QAccessibleInterface* iface = mainWindowControl(control);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::figuresCarryTheirValues()
{
    // The title is set before the language switch, so the labels that the switch redraws have one
    // to show.
    session->tracker().figures().documentTitle = QStringLiteral("report.docx - Writer");
    session->Localize(Language::English);
    // Read as a screen reader speaks a label: the caption it is labelled by, then its name, which is the figure.
    // What is read over the bus is checked by TestAtSpiDesktop; here, that every figure is made so.
    const std::pair<QLabel*, QLabel*> figures[]
        = {{session->child<QLabel*>("cApplicationName"), session->child<QLabel*>("lApplicationName")},
           {session->child<QLabel*>("cPlanVolume"), session->child<QLabel*>("lPlanEditCnt")},
           {session->child<QLabel*>("cPlanTime"), session->child<QLabel*>("lPlanTime")},
           {session->child<QLabel*>("cTime"), session->child<QLabel*>("lTime")},
           {session->child<QLabel*>("cCnt"), session->child<QLabel*>("lCnt")},
           {session->child<QLabel*>("cCost"), session->child<QLabel*>("lCost")},
           {nullptr, session->child<QLabel*>("lQuality")}};
    // For each figure, its name and the whole of its text interface (characters 0 to
    // characterCount) must equal the label's text, and it must have exactly one Label relation,
    // pointing at its caption. lQuality has no caption, so it must have none.
    for (const auto& [caption, figure] : figures) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(figure);
        QVERIFY(!figure->text().isEmpty());
        QCOMPARE(iface->text(QAccessible::Name), figure->text());
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), figure->text());
        const auto labels = iface->relations(QAccessible::Label);
        QCOMPARE(labels.size(), caption ? 1 : 0);
        if (caption)
            QCOMPARE(labels.first().first->object(), caption);
    }
    // The chart says what it counts over what, in the language in force.
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(session->child<QWidget*>("Chart1"));
    // The same interface is queried again after the switch, so the description has to follow the
    // language without the interface being fetched anew.
    QCOMPARE(chart->text(QAccessible::Description), QStringLiteral("Keystrokes / Minutes"));
    session->Localize(Language::Russian);
    QCOMPARE(chart->text(QAccessible::Description), QStringLiteral("Нажатия / Минуты"));
}

void TestAccessibility::linksFollowTheirActions()
{
    session->Localize(Language::Russian);
    JobState& state = session->tracker().state();
    // For each non-null link, its accessible disabled state and name must mirror its action.
    const auto check = [this] {
        for (NavBarLink* link : session->child<NavBar*>("dxNavBar1")->items()) {
            if (!link)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(iface->state().disabled, !link->action()->isEnabled());
            QCOMPARE(iface->text(QAccessible::Name), link->action()->text());
        }
    };
    // With no document selected, the start action is disabled; once a document is selected and the
    // job is complete, it is enabled. Both states are checked on the links.
    state.docSelected = false;
    session->ActionManager1Update();
    QVERIFY(!window->actions().aStart->isEnabled());
    check();
    state.docSelected = true;
    state.isRunning = false;
    state.isComplete = true;
    session->ActionManager1Update();
    QVERIFY(window->actions().aStart->isEnabled());
    check();
    // The start link reads "Continue work" once a job goes on.
    state.isContinue = true;
    // No update pass runs here, so the language switch alone has to carry the new start wording to
    // the link.
    session->Localize(Language::English);
    check();
}

void TestAccessibility::gridNamedByItsBand()
{
    // The band shows the document's title; the grid is read out under the same words.
    session->tracker().figures().documentTitle = QStringLiteral("report.docx - Writer");
    // The signal is emitted by hand to make the band pick up the new title.
    Q_EMIT session->tracker().labelsChanged();
    QCOMPARE(window->errorList().viewBand->text(), QStringLiteral("report.docx - Writer"));
    QCOMPARE(nameOf(QAccessible::queryAccessibleInterface(window->errorList().cxGrid1)),
             QStringLiteral("report.docx - Writer"));
}

void TestAccessibility::errorEditor_data()
{
    addColumns();
    addRows("", QStringLiteral("Редактирование ошибки"), QStringLiteral("Error edit"), QAccessible::Dialog);
    addRows("eSource", QStringLiteral("Исходный текст"), QStringLiteral("Source Text"), QAccessible::EditableText);
    addRows("eText", QStringLiteral("Текст перевода"), QStringLiteral("Target Text"), QAccessible::EditableText);
    addRows("eEditText", QStringLiteral("Текст после редактирования"), QStringLiteral("Replaced with"),
            QAccessible::EditableText);
    addRows("eComment", QStringLiteral("Комментарий редактора"), QStringLiteral("Reviewer's Comment"),
            QAccessible::EditableText);
    addRows("lcbTypeErr", QStringLiteral("Тип ошибки"), QStringLiteral("Type of Error"), QAccessible::ComboBox);
    addRows("lcbSeverity", QStringLiteral("Серьезность ошибки"), QStringLiteral("Severity"), QAccessible::ComboBox);
    addRows("cRepeat", QStringLiteral("Повторяемость"), QStringLiteral("Recurrence"), QAccessible::CheckBox);
    addRows("Button2", QStringLiteral("Принять"), QStringLiteral("Accept"), QAccessible::Button);
    addRows("Button1", QStringLiteral("Отмена"), QStringLiteral("Cancel"), QAccessible::Button);
}

void TestAccessibility::errorEditor()
{
    QFETCH(QString, control);
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    // The language is switched before the editor opens, so it is built in that language.
    // Button8Click opens the editor, and the commands object hands it out as fErrorEdit.
    session->Localize(static_cast<Language>(language));
    window->errorList().Button8Click();
    auto* editor = dynamic_cast<TfErrorEdit*>(window->errorList().commands().fErrorEdit());
    QVERIFY(editor);
    // An empty key stands for the editor itself.
    QWidget* widget = control.isEmpty() ? editor : editor->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // The chosen entry is the value, in the language of the list.
        box->setCurrentIndex(0);
        QVERIFY(!box->currentText().isEmpty());
        QCOMPARE(iface->text(QAccessible::Value), box->currentText());
    }
    // The editor is closed so it does not stay open after the row ends.
    editor->close();
}

// "<form>" the dialog, "<form>.<member>" one of its controls.
QObject* TestAccessibility::dialogControl(const QString& key) const
{
    // The table is built on each call and reads a member of every form, so all the forms must
    // exist when it is called. An unknown key, including a bare "fDialog", yields nullptr.
    const QHash<QString, QObject*> controls = {
        {QStringLiteral("fEditCnt"), session->forms().fEditCnt},
        {QStringLiteral("fEditCnt.eCnt"), session->forms().fEditCnt->eCnt},
        {QStringLiteral("fEditCnt.Button2"), session->forms().fEditCnt->Button2},
        {QStringLiteral("fEditCnt.Button1"), session->forms().fEditCnt->Button1},
        {QStringLiteral("fEditTime"), session->forms().fEditTime},
        {QStringLiteral("fEditTime.eTime"), session->forms().fEditTime->eTime},
        {QStringLiteral("fEditTime.Button2"), session->forms().fEditTime->Button2},
        {QStringLiteral("fComment"), session->forms().fComment},
        {QStringLiteral("fComment.Memo1"), session->forms().fComment->Memo1},
        {QStringLiteral("fComment.Button2"), session->forms().fComment->Button2},
        {QStringLiteral("fSelectApplication"), session->forms().fSelectApplication},
        {QStringLiteral("fSelectApplication.cxListBox1"), session->forms().fSelectApplication->cxListBox1},
        {QStringLiteral("fSelectApplication.bSelect"), session->forms().fSelectApplication->bSelect},
        {QStringLiteral("fSelectApplication.Button2"), session->forms().fSelectApplication->Button2},
        {QStringLiteral("fAbout"), session->forms().fAbout},
        {QStringLiteral("fAbout.cxImage2"), session->forms().fAbout->cxImage2},
        {QStringLiteral("fAbout.Label1"), session->forms().fAbout->Label1},
        {QStringLiteral("fAbout.cxHyperLinkEdit1"), session->forms().fAbout->cxHyperLinkEdit1},
        {QStringLiteral("fAbout.Button1"), session->forms().fAbout->Button1},
        {QStringLiteral("fDialog.Label1"), session->forms().fDialog->Label1},
        {QStringLiteral("fDialog.Button1"), session->forms().fDialog->Button1},
    };
    return controls.value(key);
}

void TestAccessibility::dialogs_data()
{
    addColumns();
    // The trailing space is part of the expected English name; QCOMPARE matches strings exactly.
    addRows("fEditCnt", QStringLiteral("Задать объем редактируемого текста"), QStringLiteral("Size of reviewed text "),
            QAccessible::Dialog);
    addRows("fEditCnt.eCnt", QStringLiteral("Введите количество символов редактируемого текста с пробелами:"),
            QStringLiteral("Please enter the number of chars in the reviewed text including spaces:"),
            QAccessible::SpinBox);
    addRows("fEditCnt.Button2", QStringLiteral("Применить"), QStringLiteral("Apply"), QAccessible::Button);
    addRows("fEditCnt.Button1", QStringLiteral("Отмена"), QStringLiteral("Cancel"), QAccessible::Button);
    addRows("fEditTime", QStringLiteral("Лимит времени работы"), QStringLiteral("Time limit"), QAccessible::Dialog);
    addRows("fEditTime.eTime", QStringLiteral("Введите требуемое время для редактирования [чч:мм]:"),
            QStringLiteral("Please set the time limit required for work [hh:mm]:"), QAccessible::SpinBox);
    addRows("fEditTime.Button2", QStringLiteral("Применить"), QStringLiteral("Apply"), QAccessible::Button);
    // The English name uses a typographic apostrophe, U+2019, not an ASCII one.
    addRows("fComment", QStringLiteral("Комментарии редактора"), QStringLiteral("Editor\u2019s Notes"),
            QAccessible::Dialog);
    addRows("fComment.Memo1", QStringLiteral("Дайте общее заключение о качестве отредактированного текста"),
            QStringLiteral("Please, provide overall conclusion on the quality of the reviewed text"),
            QAccessible::EditableText);
    addRows("fComment.Button2", QStringLiteral("Применить"), QStringLiteral("Apply"), QAccessible::Button);
    addRows("fSelectApplication", QStringLiteral("Выбрать документ..."), QStringLiteral("Select document..."),
            QAccessible::Dialog);
    // The chooser's list has no caption of its own: the window's title names it.
    addRows("fSelectApplication.cxListBox1", QStringLiteral("Выбрать документ..."),
            QStringLiteral("Select document..."), QAccessible::List);
    addRows("fSelectApplication.bSelect", QStringLiteral("Выбрать"), QStringLiteral("Select"), QAccessible::Button);
    addRows("fSelectApplication.Button2", QStringLiteral("Отмена"), QStringLiteral("Cancel"), QAccessible::Button);
    addRows("fAbout", QStringLiteral("О программе..."), QStringLiteral("About..."), QAccessible::Dialog);
    addRows("fAbout.cxImage2", QStringLiteral("Бюро переводов «Korvina»"),
            QStringLiteral("Korvina Translating Company"), QAccessible::Graphic);
    addRows("fAbout.Label1", QStringLiteral("Тел. +1 202 555 0143 "), QStringLiteral("Phone: +1 202 555 0143 "),
            QAccessible::StaticText);
    addRows("fAbout.cxHyperLinkEdit1", QStringLiteral("www.example.com/scrivlet"),
            QStringLiteral("www.example.com/scrivlet"), QAccessible::Link);
    addRows("fAbout.Button1", QStringLiteral("Закрыть"), QStringLiteral("Close"), QAccessible::Button);
    addRows("fDialog.Label1", QStringLiteral("Время работы истекло"), QStringLiteral("Time is up"),
            QAccessible::StaticText);
    addRows("fDialog.Button1", QStringLiteral("Закрыть"), QStringLiteral("Close"), QAccessible::Button);
}

void TestAccessibility::dialogs()
{
    QFETCH(QString, control);
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    // The dialogs are not shown: their names are read from interfaces on hidden widgets.
    session->Localize(static_cast<Language>(1 - language));
    session->Localize(static_cast<Language>(language));
    // What the About box and the notice show is set when they open.
    session->forms().fAbout->setLanguageSource([language] { return static_cast<Language>(language); });
    session->forms().fAbout->FormShow();
    session->forms().fDialog->setNotice(
        language == 0 ? QStringLiteral("Время работы истекло") : QStringLiteral("Time is up"), 251);
    QObject* object = dialogControl(control);
    QVERIFY(object);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::reportToolbar_data()
{
    addColumns();
    // Each row names an action-backed button, the export tool button, or the page label.
    addRows("Print", QStringLiteral("Печать"), QStringLiteral("Print"), QAccessible::Button);
    addRows("PageSetup", QStringLiteral("Параметры страницы"), QStringLiteral("Page Setup"), QAccessible::Button);
    addRows("ZoomIn", QStringLiteral("Увеличить"), QStringLiteral("Zoom In"), QAccessible::Button);
    addRows("ActualSize", QStringLiteral("100 %"), QStringLiteral("100 %"), QAccessible::Button);
    // Icons only on the bar: the names come from the actions' words.
    addRows("NextPage", QStringLiteral("Следующая страница"), QStringLiteral("Next Page"), QAccessible::Button);
    addRows("LastPage", QStringLiteral("Последняя страница"), QStringLiteral("Last Page"), QAccessible::Button);
    addRows("Export", QStringLiteral("Экспорт"), QStringLiteral("Export"), QAccessible::ButtonMenu);
    // The three-error fixture is expected to fit on one page.
    addRows("Page", QStringLiteral("Страница 1 из 1"), QStringLiteral("Page 1 of 1"), QAccessible::StaticText);
}

void TestAccessibility::reportToolbar()
{
    QFETCH(QString, control);
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    // The preview is built in the row's language and is destroyed when the row ends.
    ReportPreview preview(ReportFixture::input(static_cast<Language>(language), ReportFixture::threeErrors()));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* bar = preview.findChild<QToolBar*>();
    QVERIFY(bar);
    const QHash<QString, QAction*> actions = {
        {QStringLiteral("Print"), preview.printAction},       {QStringLiteral("PageSetup"), preview.pageSetupAction},
        {QStringLiteral("ZoomIn"), preview.zoomInAction},     {QStringLiteral("ActualSize"), preview.actualSizeAction},
        {QStringLiteral("NextPage"), preview.nextPageAction}, {QStringLiteral("LastPage"), preview.lastPageAction},
    };
    // Buttons backed by an action are found through widgetForAction, and export by its object
    // name. Any other key takes the first QLabel on the bar; value(0) gives nullptr when the bar
    // has none.
    QWidget* widget = nullptr;
    if (QAction* action = actions.value(control))
        widget = bar->widgetForAction(action);
    else if (control == QLatin1String("Export"))
        widget = bar->findChild<QToolButton*>(QStringLiteral("exportButton"));
    else
        widget = bar->findChildren<QLabel*>().value(0);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::nothingUnnamed_data()
{
    // These rows carry only the form key and the language: nine windows times two languages gives
    // eighteen rows.
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("language");
    for (const char* form : {"fScrivlet", "fErrorEdit", "fEditCnt", "fEditTime", "fComment", "fSelectApplication",
                             "fAbout", "fDialog", "preview"}) {
        QTest::addRow("%s RUS", form) << QString::fromLatin1(form) << 0;
        QTest::addRow("%s ENG", form) << QString::fromLatin1(form) << 1;
    }
}

void TestAccessibility::nothingUnnamed()
{
    QFETCH(QString, window);
    QFETCH(int, language);
    // The fetched QString named window hides the member of the same name, so the main window is
    // reached through this->window.
    this->session->Localize(static_cast<Language>(language));
    // The update pass that runs when the event loop goes idle shows the figures and the document's title.
    this->session->ActionManager1Update();
    // The About box and the notice get their language and text before they are shown, so their
    // labels hold content when walked.
    session->forms().fAbout->setLanguageSource([language] { return static_cast<Language>(language); });
    session->forms().fDialog->setNotice(QStringLiteral("-"), 251);
    // Declared outside the branches so the preview lives until the walk and the close at the end
    // have run.
    std::unique_ptr<ReportPreview> preview;
    QWidget* target = nullptr;
    if (window == QLatin1String("fScrivlet")) {
        target = this->window;
        // Both tabs are walked.
        const QStringList faults = unnamedControls(target);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // After the first tab is walked, switching to the second tab lets the common walk below
        // reach the controls that were hidden.
        this->session->child<QTabWidget*>("cxPageControl1")->setCurrentIndex(1);
    } else if (window == QLatin1String("fErrorEdit")) {
        this->window->errorList().Button8Click();
        target = dynamic_cast<TfErrorEdit*>(this->window->errorList().commands().fErrorEdit());
    } else if (window == QLatin1String("preview")) {
        preview = std::make_unique<ReportPreview>(
            ReportFixture::input(static_cast<Language>(language), ReportFixture::threeErrors()));
        target = preview.get();
    } else {
        const QHash<QString, QWidget*> forms = {
            {QStringLiteral("fEditCnt"), session->forms().fEditCnt},
            {QStringLiteral("fEditTime"), session->forms().fEditTime},
            {QStringLiteral("fComment"), session->forms().fComment},
            {QStringLiteral("fSelectApplication"), session->forms().fSelectApplication},
            {QStringLiteral("fAbout"), session->forms().fAbout},
            {QStringLiteral("fDialog"), session->forms().fDialog},
        };
        target = forms.value(window);
    }
    QVERIFY(target);
    target->show();
    QVERIFY(QTest::qWaitForWindowExposed(target));
    const QStringList faults = unnamedControls(target);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The main window stays open; cleanup destroys it along with the session.
    if (target != this->window)
        target->close();
}

// QTEST_MAIN creates the application object and runs every private slot in turn. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAccessibility)
#include "TestAccessibility.moc"
