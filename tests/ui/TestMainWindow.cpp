/*
 * Drives the real main window on the offscreen platform and checks it through its widgets,
 * actions, dialogs and saved files. `init` builds a fresh `TestSession` for every test, with the
 * tracker's monitor timer stopped and Start, Pause and Stop cut off from the tracker, so a test
 * sets job state by hand and reads what the window shows. A test that needs the idle-time action
 * update calls `idlePass`. Dialogs that would block are answered from a zero-delay timer queued
 * before the call that opens them. `TextRecorder` turns a chart picture into the texts it draws,
 * so the window's chart and the report's chart can be compared.
 */
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "FakeClock.h"
#include "FakeWindowSystem.h"
#include "ImageLists.h"
#include "JobTracker.h"
#include "KeystrokeChartView.h"
#include "MemTable.h"
#include "NavBar.h"
#include "NavBarLink.h"
#include "ReportPreview.h"
#include "Tdm.h"
#include "TestSession.h"
#include "dialogs/StandardMessage.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPaintEngine>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QEventLoop>

#include <memory>

namespace {
// A turn of a real event loop that waits: the action list's update pass runs when the loop goes idle.
void idlePass()
{
    // A nested event loop, not `processEvents`, so the loop really goes idle and the action list's
    // update pass gets its turn before the checks.
    QEventLoop loop;
    // The 20 ms timer only ends the loop; the update pass must have run by the time it fires.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// The texts a picture draws, in the order drawn: what a reader of the chart sees, whatever its size.
class TextRecorder : public QPaintDevice
{
public:
    // Replays the picture onto a recording device and returns the text items in drawing order,
    // whatever the picture's size or position.
    static QStringList textsOf(const QPicture& picture)
    {
        TextRecorder recorder;
        QPainter painter(&recorder);
        painter.drawPicture(0, 0, picture);
        painter.end();
        return recorder.engine.texts;
    }

    // `engine` is mutable, so this const override can hand out a non-const pointer to it.
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    // Fixed metrics, so the recorded texts do not depend on the screen the test runs on.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // 96 dpi for both logical and physical resolution, so font sizes in the picture map to
            // the same pixel sizes on every run.
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Device pixel ratio 1 times Qt's fixed scale factor for the scaled metric.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            // Width, height and the other size metrics come out as 1000.
            return 1000;
        }
    }

private:
    // Claims every feature, so QPainter hands text straight to `drawTextItem` and does not break
    // it into paths first; all other drawing is dropped.
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        // Texts are kept in the order the picture draws them; the tests compare this order with
        // the expected lists.
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
        Type type() const override { return User; }

        QStringList texts;
    };
    // Lives as long as the recorder, and its list is read after `painter.end()` in `textsOf`.
    mutable Engine engine;
};
} // namespace

// The main window on the offscreen platform with the real dialogs and a fake window system.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void commandBarFollowsActions();
    void captionsByLanguage_data();
    void captionsByLanguage();
    void startCaptionFollowsContinue();
    void enableRulesApplied_data();
    void enableRulesApplied();
    void shortcuts_data();
    void shortcuts();
    void documentLabelColour();
    void reportCommand();
    void minimiseWithoutTrayHostStaysMinimised();
    void captureShowsErrorList();
    void qualityLineFollowsListSizeAndLanguage();
    void noticeAlreadyOpenTakesText();
    void ticksGoOnWhileNoticeOpen();
    void hooksUnavailableIsReported();
    void failedSaveShownUntilASaveSucceeds();
    void chartSameInWindowAndReport_data();
    void chartSameInWindowAndReport();

private:
    // Looks up any widget below the window by object name; returns null when there is no widget of
    // that name.
    QWidget* child(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    // The chart is found by its object name, so the layout and caption tests reach the same widget
    // the report copies.
    KeystrokeChartView* chart() const { return window->findChild<KeystrokeChartView*>(QStringLiteral("Chart1")); }

    // Each window saves and loads its job in a data folder of its own, never in the user's.
    std::unique_ptr<QTemporaryDir> dataHome;
    // These raw pointers point into `session` and are only valid until `cleanup` resets it.
    Tdm* dm = nullptr;
    FakeWindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

// Runs before every test, so no state, language or data file carries over from one test to the
// next.
void TestMainWindow::init()
{
    // A new temporary folder per test; the previous one is deleted when this assignment replaces
    // it.
    dataHome = std::make_unique<QTemporaryDir>();
    // Set before the session is built, so everything it saves and loads lands in the temporary
    // folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    session = std::make_unique<TestSession>();
    window = &session->window();
    dm = &session->data();
    windows = static_cast<FakeWindowSystem*>(&session->windowSystem());
    // The monitor and the job commands are the tracker's and are tested there; here only what reaches them counts.
    session->tickTimer().stop();
    // Only the tracker's receivers are disconnected; the actions still emit `triggered`, which is
    // what the signal spies count.
    for (QAction* action : {window->actions().aStart, window->actions().aPause, window->actions().aStop})
        QObject::disconnect(action, &QAction::triggered, &session->tracker(), nullptr);
    window->show();
    window->activateWindow();
    // Shortcuts and focus checks need an active window, not just a visible one.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The message handler is cleared first, so no lambda that captures a test's locals outlives that
// test.
void TestMainWindow::cleanup()
{
    // An empty handler restores the default message display.
    StandardMessage::setHandler({});
    session.reset();
    window = nullptr;
}

// Geometry rows in window coordinates; an empty name stands for the window itself.
void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The window is 1137 by 644, and the command bar and the tabs below together fill its width:
    // 217 + 920 = 1137.
    QTest::newRow("window") << QString() << QRect(0, 0, 1137, 644);
    QTest::newRow("command bar") << QStringLiteral("dxNavBar1") << QRect(0, 0, 217, 644);
    QTest::newRow("tabs") << QStringLiteral("cxPageControl1") << QRect(217, 0, 920, 644);
    // The language buttons sit at the top right: ENG at x 1071, 34 wide, ends where RUS starts at
    // 1104, and RUS ends at 1137.
    QTest::newRow("ENG") << QStringLiteral("Button3") << QRect(1071, 0, 34, 20);
    QTest::newRow("RUS") << QStringLiteral("Button2") << QRect(1104, 0, 33, 20);
    QTest::newRow("chart") << QStringLiteral("Chart1") << QRect(3, 184, 497, 144);
}

// Each row checks a widget's exact geometry and that it is visible, or the window's size and title
// for the empty-name row.
void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    if (name.isEmpty()) {
        QCOMPARE(window->size(), geometry.size());
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("Scrivlet"));
        return;
    }
    QWidget* widget = window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
}

// The command bar lists one link per action in the order below, with null entries where the bar
// has a separator.
void TestMainWindow::commandBarFollowsActions()
{
    // Thirteen... no: fourteen entries, four of them null separators, ten of them actions.
    const QList<QAction*> expected = {window->actions().aSelectDocument,
                                      window->actions().aEnterSize,
                                      window->actions().aEnterTime,
                                      nullptr,
                                      window->actions().aStart,
                                      window->actions().aPause,
                                      window->actions().aStop,
                                      nullptr,
                                      window->actions().aReport,
                                      window->actions().aJobs,
                                      nullptr,
                                      window->actions().aAbout,
                                      nullptr,
                                      window->actions().aClose};
    // `items()` returns a reference, so after `Localize` below it shows the same links with their
    // new texts.
    const QList<NavBarLink*>& items = session->child<NavBar*>("dxNavBar1")->items();
    QCOMPARE(items.size(), expected.size());
    int lastTop = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A null item must match a null entry, which makes the separators' positions part of the
        // check.
        QCOMPARE(items.at(i) ? items.at(i)->action() : nullptr, expected.at(i));
        if (!items.at(i))
            continue;
        // Links are stacked from top to bottom in list order; separators are skipped for this
        // check.
        QVERIFY(items.at(i)->y() > lastTop);
        lastTop = items.at(i)->y();
        QCOMPARE(items.at(i)->text(), expected.at(i)->text());
        QCOMPARE(items.at(i)->isEnabled(), expected.at(i)->isEnabled());
    }

    // A click on a link runs its action; a disabled link does nothing.
    NavBarLink* about = items.at(11);
    QSignalSpy aboutRuns(window->actions().aAbout, &QAction::triggered);
    // The About dialog is modal, so it is closed from the queued callback; otherwise the click
    // below would never return.
    QTimer::singleShot(0, session->forms().fAbout, [this] { session->forms().fAbout->done(ModalForm::mrCancel); });
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(aboutRuns.count(), 1);
    NavBarLink* stop = items.at(6);
    // No job is running at this point, so the update pass has left Stop disabled.
    QVERIFY(!stop->isEnabled());
    QSignalSpy stopRuns(window->actions().aStop, &QAction::triggered);
    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(stopRuns.count(), 0);

    // The link texts follow the actions when the language changes.
    session->Localize(Language::English);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Select document..."));
}

// Each row gives a language code, the texts expected after switching to it from Russian, and the
// name of the widget that should then have focus.
void TestMainWindow::captionsByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("focus");
    // aEnterTime, tab 1, cCost, chart title, bottom axis, Button9, session->forms().fEditCnt caption,
    // session->forms().fComment caption, fSelectApplication's bSelect.
    QTest::newRow("Russian") << 0
                             << QStringList{QStringLiteral("Задать лимит времени работы..."),
                                            QStringLiteral("Общие"),
                                            QStringLiteral("Глубина редактирования, %:"),
                                            QStringLiteral("Количество значимых нажатий в минуту"),
                                            QStringLiteral("Минуты"),
                                            QStringLiteral("Экспорт"),
                                            QStringLiteral("Задать объем редактируемого текста"),
                                            QStringLiteral("Комментарии редактора"),
                                            QStringLiteral("Выбрать")}
                             << QStringLiteral("Button2");
    QTest::newRow("English") << 1
                             << QStringList{QStringLiteral("Enter time limit..."),
                                            QStringLiteral("Common"),
                                            QStringLiteral("Revision depth [%]:"),
                                            QStringLiteral("Number of useful keystrokes per minute"),
                                            QStringLiteral("Minutes"),
                                            QStringLiteral("Export"),
                                            QStringLiteral("Size of reviewed text "),
                                            QStringLiteral("Editor\u2019s Notes"),
                                            QStringLiteral("Select")}
                             << QStringLiteral("Button3");
    // Any other value leaves the texts in force (Russian here) and the focus where they were.
    QTest::newRow("other value") << 2
                                 << QStringList{QStringLiteral("Задать лимит времени работы..."),
                                                QStringLiteral("Общие"),
                                                QStringLiteral("Глубина редактирования, %:"),
                                                QStringLiteral("Количество значимых нажатий в минуту"),
                                                QStringLiteral("Минуты"),
                                                QStringLiteral("Экспорт"),
                                                QStringLiteral("Задать объем редактируемого текста"),
                                                QStringLiteral("Комментарии редактора"),
                                                QStringLiteral("Выбрать")}
                                 << QStringLiteral("Button8");
}

// Switches to Russian, focuses Button8, then switches to the row's language and compares nine
// texts across the window and its dialogs.
void TestMainWindow::captionsByLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, focus);
    session->Localize(Language::Russian);
    // A known focus to start from, so the row can show whether switching languages moves the
    // focus.
    qobject_cast<QPushButton*>(child("Button8"))->setFocus();
    // Codes 0 and 1 are Russian and English; code 2 is outside both and takes the "other value"
    // row.
    session->Localize(static_cast<Language>(language));

    QCOMPARE(static_cast<int>(session->tracker().state().language), language);
    const QStringList actual = {window->actions().aEnterTime->text(),
                                session->child<QTabWidget*>("cxPageControl1")->tabText(0),
                                qobject_cast<QLabel*>(child("cCost"))->text(),
                                chart()->texts().title,
                                chart()->texts().bottomAxis,
                                qobject_cast<QPushButton*>(child("Button9"))->text(),
                                session->forms().fEditCnt->windowTitle(),
                                session->forms().fComment->windowTitle(),
                                session->forms().fSelectApplication->bSelect->text()};
    QCOMPARE(actual, texts);
    // After a switch to Russian or English, the focus is on the button of that language (Button2
    // or Button3); after any other value it stays on Button8.
    QCOMPARE(window->focusWidget()->objectName(), focus);
    // Never touched: the caption and the language buttons.
    QCOMPARE(window->windowTitle(), QStringLiteral("Scrivlet"));
    QCOMPARE(session->child<QPushButton*>("Button3")->text(), QStringLiteral("ENG"));
}

// With `isContinue` set, the Start action and its tray entry N6 read as a resume command; with it
// cleared they read as a plain start, in each language.
void TestMainWindow::startCaptionFollowsContinue()
{
    // The stop picture, taken as the reference image for the icon checks at the end.
    const QImage stopImage = ImageLists::ImageList2(ImageLists::Stop).pixmap(16).toImage();
    // `Localize` reads this flag, so it must be set before the call that renames the actions.
    session->tracker().state().isContinue = true;
    session->Localize(Language::English);
    QCOMPARE(window->actions().aStart->text(), QStringLiteral("Continue work"));
    QCOMPARE(session->child<QAction*>("N6")->text(), QStringLiteral("Continue work"));
    session->Localize(Language::Russian);
    QCOMPARE(session->child<QAction*>("N6")->text(), QStringLiteral("Возобновить работу"));
    session->tracker().state().isContinue = false;
    // The flag is cleared while Russian is already active; the second `Localize(Russian)` is what
    // renames the entry.
    session->Localize(Language::Russian);
    QCOMPARE(session->child<QAction*>("N6")->text(), QStringLiteral("Старт"));
    // The tray entry keeps its own icon whatever the action shows.
    QCOMPARE(session->child<QAction*>("N6")->icon().pixmap(16).toImage(), stopImage);
    QVERIFY(window->actions().aStart->icon().pixmap(16).toImage() != stopImage);
}

// Each row sets three job flags and lists the expected enabled state of seven actions in the order
// of the comment below.
void TestMainWindow::enableRulesApplied_data()
{
    QTest::addColumn<bool>("docSelected");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("finished");
    // select, size, time, start, pause, stop, report
    QTest::addColumn<QList<bool>>("enabled");
    // With no document only Select is on; while running only Pause and Stop; Report only once the
    // job is finished.
    QTest::newRow("no document") << false << false << false
                                 << QList<bool>{true, false, false, false, false, false, false};
    QTest::newRow("ready") << true << false << false << QList<bool>{true, true, true, true, false, false, false};
    QTest::newRow("running") << true << true << false << QList<bool>{false, false, false, false, true, true, false};
    QTest::newRow("stopped") << true << false << true << QList<bool>{true, true, true, true, false, false, true};
}

// Sets the job flags, lets the idle update run, then compares the actions, the always-on About and
// Close, the tray entry and the empty labels.
void TestMainWindow::enableRulesApplied()
{
    QFETCH(bool, docSelected);
    QFETCH(bool, running);
    QFETCH(bool, finished);
    QFETCH(QList<bool>, enabled);
    JobState& state = session->tracker().state();
    state.docSelected = docSelected;
    state.isRunning = running;
    // Every row treats a job that is not running as complete.
    state.isComplete = !running;
    state.isFinished = finished;
    const QList<QAction*> actions
        = {window->actions().aSelectDocument, window->actions().aEnterSize, window->actions().aEnterTime,
           window->actions().aStart,          window->actions().aPause,     window->actions().aStop,
           window->actions().aReport};
    // The update pass runs by itself whenever the event loop goes idle.
    auto states = [&actions] {
        QList<bool> result;
        for (QAction* action : actions)
            result.append(action->isEnabled());
        return result;
    };
    // Nothing calls the update by hand: the enabled states below come only from the idle pass.
    idlePass();
    QCOMPARE(states(), enabled);
    QVERIFY(window->actions().aAbout->isEnabled());
    QVERIFY(window->actions().aClose->isEnabled());
    // The tray menu's entries follow too.
    QCOMPARE(session->child<QAction*>("N6")->isEnabled(), enabled.at(3));
    // With no document, both the window label and the error list's band show the Russian
    // no-document text, since no language was chosen in this test.
    if (!docSelected) {
        QCOMPARE(session->child<QLabel*>("lApplicationName")->text(), QStringLiteral("Документ не выбран"));
        QCOMPARE(window->errorList().viewBand->text(), QStringLiteral("Документ не выбран"));
    }
}

// Each row gives the Alt key, the action's object name, whether it should be enabled, whether a
// modal dialog is open, and the expected number of triggers.
void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<int>("runs");
    // Alt+F5, Alt+F6 and Alt+F7 start, pause and stop when their actions are enabled.
    QTest::newRow("Alt+F5 starts") << int(Qt::Key_F5) << QStringLiteral("aStart") << true << false << 1;
    QTest::newRow("Alt+F6 pauses") << int(Qt::Key_F6) << QStringLiteral("aPause") << true << false << 1;
    QTest::newRow("Alt+F7 stops") << int(Qt::Key_F7) << QStringLiteral("aStop") << true << false << 1;
    // Disabled: the shortcut does not trigger at all.
    QTest::newRow("disabled action") << int(Qt::Key_F5) << QStringLiteral("aStart") << false << false << 0;
    // A modal dialog takes the key press, so the main window's shortcut does not fire.
    QTest::newRow("modal dialog open") << int(Qt::Key_F5) << QStringLiteral("aStart") << true << true << 0;
}

// Sets the job up so that the target action is enabled or disabled as the row wants, then presses
// the key on the window or on a modal dialog and counts triggers.
void TestMainWindow::shortcuts()
{
    QFETCH(int, key);
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    QFETCH(bool, modal);
    QFETCH(int, runs);
    // Hold the enable rules still: a running job without a time limit enables all three.
    JobState& state = session->tracker().state();
    // Pause and Stop follow `isRunning`: enabled rows get a running job, disabled rows a stopped
    // one.
    state.docSelected = true;
    state.isRunning = enabled;
    state.isComplete = !enabled;
    auto* target = window->findChild<QAction*>(action);
    QVERIFY(target);
    // Start needs a job that is not running; a paused job keeps it on, and removing the document
    // turns it off for the disabled row.
    if (action == QLatin1String("aStart")) {
        state.isRunning = false;
        state.isComplete = true;
        state.isPaused = true;
        if (!enabled)
            state.docSelected = false;
    }
    // The enabled state comes from the idle update pass, so it is checked after one.
    idlePass();
    QCOMPARE(target->isEnabled(), enabled);

    QSignalSpy triggered(target, &QAction::triggered);
    // For the modal row the key goes to the About dialog from inside its own `exec` loop, then the
    // dialog closes itself.
    if (modal) {
        QTimer::singleShot(0, session->forms().fAbout, [this, key] {
            QTest::keyClick(session->forms().fAbout, Qt::Key(key), Qt::AltModifier);
            session->forms().fAbout->done(ModalForm::mrCancel);
        });
        // Blocks until the queued callback calls `done`; the spy counts anything the key triggered
        // meanwhile.
        session->forms().fAbout->exec();
    } else {
        QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
    }
    QCOMPARE(triggered.count(), runs);
}

// With an active document the label text is green (0, 128, 0); otherwise it takes the window's
// text colour.
void TestMainWindow::documentLabelColour()
{
    JobState& state = session->tracker().state();
    // `UpdateInfo(true)` is called after each change, because the label colour is read from the
    // flag only when that runs.
    state.docActive = true;
    session->tracker().UpdateInfo(true);
    QCOMPARE(session->child<QLabel*>("lApplicationName")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    state.docActive = false;
    session->tracker().UpdateInfo(true);
    QCOMPARE(session->child<QLabel*>("lApplicationName")->palette().color(QPalette::WindowText),
             window->palette().color(QPalette::WindowText));
}

// Without a tray host, minimising must not hide the window, since there would be no tray icon to
// bring it back.
void TestMainWindow::minimiseWithoutTrayHostStaysMinimised()
{
    // The offscreen platform has no tray host: the window stays minimised instead of hiding for good.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    window->showMinimized();
    idlePass();
    QCOMPARE(windows->hideCalls, 0);
    QVERIFY(window->isMinimized());
    // The tray double-click handler is called directly, as the offscreen platform shows no icon;
    // the window must then be restored once.
    window->TrayIcon1DblClick();
    QCOMPARE(windows->restoreCalls, 1);
}

// Capturing an error brings the window forward, switches to the error list tab and opens the error
// editor.
void TestMainWindow::captureShowsErrorList()
{
    QCOMPARE(session->child<QTabWidget*>("cxPageControl1")->currentWidget(), session->child<QWidget*>("cxTabSheet1"));
    // `restoreCalls` goes up by two, once for the main window and once for the editor.
    session->captureError();
    // The main window and then the new editor in front of it.
    QCOMPARE(windows->restoreCalls, 2);
    QCOMPARE(session->child<QTabWidget*>("cxPageControl1")->currentWidget(), session->child<QWidget*>("cxTabSheet2"));
    QVERIFY(window->errorList().commands().fErrorEdit());
}

// Checks that the quality line follows additions, edits, deletions and clearing of the error list,
// and the language, with and without a planned text size.
void TestMainWindow::qualityLineFollowsListSizeAndLanguage()
{
    MemTable& errors = *dm->cdsErrors;
    // One posted record per call with a fixed source and type; only the severity changes.
    const auto add = [&errors](int severity) {
        errors.append();
        errors.setFieldValue(QStringLiteral("Source"), QStringLiteral("x"));
        errors.setFieldValue(QStringLiteral("TypeErr"), 1);
        errors.setFieldValue(QStringLiteral("Severity"), severity);
        errors.post();
    };
    // Figures take the system's decimal point.
    const auto withPoint = [](const char16_t* text) {
        // Replaces each `{.}` with the session's decimal separator, so the expected text matches
        // the system locale.
        return QString::fromUtf16(text).replace(QStringLiteral("{.}"), Session::decimalPoint());
    };
    JobState& job = session->tracker().state();
    session->Localize(Language::English);
    QTRY_COMPARE(session->child<QLabel*>("lQuality")->text(),
                 QStringLiteral("Quality: 0 points. Reviewed text size is not defined"));
    QVERIFY(session->child<QLabel*>("lQuality")->isVisible());
    QVERIFY(session->child<QLabel*>("lQuality")->geometry().bottom() < chart()->geometry().top());

    // Major and minor: 6 points.
    add(3);
    // Severity 3 plus severity 4 gives 6 points, so 4 are worth one type and 1 the other: 5 + 1.
    add(4);
    QTRY_COMPARE(session->child<QLabel*>("lQuality")->text(),
                 QStringLiteral("Quality: 6 points. Reviewed text size is not defined"));
    // A plan of 4000 characters gives 6 / 4 = 1.5 points per 1000 characters.
    job.planCnt = 4000;
    session->tracker().UpdateInfo(true);
    // Read directly after `UpdateInfo(true)` without waiting, since that call refreshes the line
    // itself.
    QCOMPARE(session->child<QLabel*>("lQuality")->text(),
             withPoint(u"Quality: 6 points, 1{.}5 per 1,000 characters, pass"));
    session->Localize(Language::Russian);
    QCOMPARE(session->child<QLabel*>("lQuality")->text(),
             withPoint(u"Качество: 6 баллов, 1{.}5 на 1000 знаков, принято"));

    // An edit and a deletion are seen too: critical instead of major, then the minor one gone.
    errors.first();
    // Changing the first record from severity 3 to 2 raises the total to 26, so severity 2 is
    // worth 25: 26 / 4 = 6.5.
    errors.edit();
    errors.setFieldValue(QStringLiteral("Severity"), 2);
    errors.post();
    QTRY_COMPARE(session->child<QLabel*>("lQuality")->text(),
                 withPoint(u"Качество: 26 баллов, 6{.}5 на 1000 знаков, не принято"));
    // Deletes the second record, the severity-4 one: 26 - 1 = 25, 25 / 4 = 6.25.
    errors.setRecNo(1);
    errors.deleteRecord();
    QTRY_COMPARE(session->child<QLabel*>("lQuality")->text(),
                 withPoint(u"Качество: 25 баллов, 6{.}25 на 1000 знаков, не принято"));
    session->Localize(Language::English);
    QCOMPARE(session->child<QLabel*>("lQuality")->text(),
             withPoint(u"Quality: 25 points, 6{.}25 per 1,000 characters, fail"));
    // An empty list gives 0 points and 0 per 1000, which the texts show as a pass.
    dm->clearErrors();
    QTRY_COMPARE(session->child<QLabel*>("lQuality")->text(),
                 QStringLiteral("Quality: 0 points, 0 per 1,000 characters, pass"));
}

// Runs the real tick timer while a nested notice dialog is open, and checks that the job stops on
// time and the time-up notice is shown.
void TestMainWindow::ticksGoOnWhileNoticeOpen()
{
    // A running job with a 20-minute limit, one second before the warning.
    FakeClock clock;
    JobState& job = session->tracker().state();
    job.docSelected = true;
    // Times are day fractions: 1200 seconds over 86400 is a 20-minute limit.
    job.planTime = 20 * 60 / 86400.0;
    job.isRunning = true;
    job.isComplete = false;
    // 299 seconds have passed; one more second below makes 300, leaving exactly 15 minutes and
    // reaching the warning point.
    job.startTime = clock.now() - 299 / 86400.0;
    job.lastActionTime = clock.now();
    // Moves the clock forward once the state is set up, so the next tick sees 300 seconds passed.
    clock.advanceSeconds(1);

    // Plays the reviewer while the notices wait in their nested loops.
    enum Step
    {
        WaitingForWarning,
        WaitingForTimeUp,
        WaitingForRepeat,
        Done
    };
    int step = WaitingForWarning;
    // 400 timer rounds at 25 ms, about 10 seconds; after that any open notice is closed, so a
    // stuck test fails instead of hanging.
    int patience = 400;
    int timeUpWidth = 0;
    QTimer reviewer;
    reviewer.setInterval(25);
    connect(&reviewer, &QTimer::timeout, this, [&] {
        // Once patience is used up, any open notice is dismissed before the step logic runs.
        if (--patience < 0 && session->forms().fDialog->isVisible()) {
            session->forms().fDialog->done(ModalForm::mrCancel);
            return;
        }
        if (step == WaitingForWarning && session->forms().fDialog->isVisible()
            && session->forms().fDialog->Label1->text() == QStringLiteral("Осталось 15 минут.")) {
            // The limit passes while the warning is still open.
            clock.advanceSeconds(1000);
            // 1300 seconds passed are past the 1200-second limit, so the next tick ends the job
            // while the warning is still open.
            job.lastActionTime = clock.now();
            step = WaitingForTimeUp;
        } else if (step == WaitingForTimeUp
                   && session->forms().fDialog->Label1->text() == QStringLiteral("Время истекло")) {
            // A later tick stopped the job and re-used the open dialog.
            timeUpWidth = session->forms().fDialog->width();
            session->forms().fDialog->done(ModalForm::mrCancel);
            step = WaitingForRepeat;
        } else if (step == WaitingForRepeat && session->forms().fDialog->isVisible()) {
            // The tick that waited on the warning announces the time-up once more.
            session->forms().fDialog->done(ModalForm::mrCancel);
            step = Done;
        }
    });
    // The reviewer is started before the tick timer, so it is already watching when the first
    // notice opens.
    reviewer.start();
    session->tickTimer().setInterval(50);
    session->tickTimer().start();
    // 15 seconds gives room for the 10-second patience plus the ticks.
    QTRY_COMPARE_WITH_TIMEOUT(step, int(Done), 15000);
    session->tickTimer().stop();
    // The time-up notice uses a width of 250, the same width `noticeAlreadyOpenTakesText` passes
    // to `setNotice`.
    QCOMPARE(timeUpWidth, 250);
    QVERIFY(job.isFinished);
    QVERIFY(job.is15Min);
}

// A notice requested while the dialog is already shown does not open a second loop: `execNotice`
// returns false, and the open dialog takes the new text and width.
void TestMainWindow::noticeAlreadyOpenTakesText()
{
    session->forms().fDialog->show();
    session->setNotice(QStringLiteral("Time is up!"), 250);
    // The dialog is visible already, so `execNotice` must return at once; here it returns false.
    QVERIFY(!session->execNotice());
    QCOMPARE(session->forms().fDialog->Label1->text(), QStringLiteral("Time is up!"));
    QCOMPARE(session->forms().fDialog->width(), 250);
    session->forms().fDialog->hide();
}

// The hook message is caught through the handler; in English it must name ScrivletHook.
void TestMainWindow::hooksUnavailableIsReported()
{
    QStringList shown;
    StandardMessage::setHandler([&shown](const QString&, const QString& text) { shown.append(text); });
    session->tracker().state().language = Language::English;
    // The language is set on the job state directly, so no `Localize` call is needed for the
    // message's language.
    session->reportHooksUnavailable();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().contains(QStringLiteral("ScrivletHook")));
}

// A failing save shows a status line that follows the language, and the next successful save hides
// it again.
void TestMainWindow::failedSaveShownUntilASaveSucceeds()
{
    auto* line = window->findChild<QLabel*>(QStringLiteral("lStoreStatus"));
    QVERIFY(line);
    QVERIFY(!line->isVisible());
    // A file where the data folder should be: every write fails, whoever runs the test.
    const QString folder = dataHome->path() + QStringLiteral("/Scrivlet");
    // Removes the data folder and its files before putting a file in its place.
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        // A file with the folder's name, so creating the folder and every write inside it fail.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    session->Localize(Language::English);
    // The status line appears without a wait loop only after events are processed, hence
    // `QTRY_VERIFY` below.
    session->saveState();
    QTRY_VERIFY(line->isVisible());
    QVERIFY2(line->text().startsWith(QStringLiteral("The job could not be saved")), qPrintable(line->text()));
    session->Localize(Language::Russian);
    QVERIFY2(line->text().startsWith(QStringLiteral("Работа не сохранена")), qPrintable(line->text()));
    // The next save that succeeds takes the line away.
    QVERIFY(QFile::remove(folder));
    session->saveState();
    QTRY_VERIFY(!line->isVisible());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/state.dat")));
}

// Cancelling the comment dialog leaves no preview, comment or text fields; accepting opens a
// non-modal preview with the list as entered. A second report reuses the comment and leaves the
// first preview unchanged.
void TestMainWindow::reportCommand()
{
    // Entered while Russian was on, reported in English.
    MemTable& errors = *dm->cdsErrors;
    // The source holds markup on purpose; the report must carry it as plain text, tags and all.
    errors.append();
    errors.setFieldValue(QStringLiteral("Source"), QStringLiteral("<b>Исходник</b>"));
    errors.setFieldValue(QStringLiteral("TypeErr"), 5);
    errors.setFieldValue(QStringLiteral("Severity"), 4);
    errors.setFieldValue(QStringLiteral("Repeat"), true);
    errors.post();
    session->Localize(Language::English);
    auto previews = [this] {
        return window->findChildren<ReportPreview*>();
    };

    // Cancelling the comment dialog changes nothing.
    QTimer::singleShot(0, session->forms().fComment, [this] {
        // Text typed before cancelling must not become the job's comment.
        session->forms().fComment->Memo1->setPlainText(QStringLiteral("not taken"));
        session->forms().fComment->done(ModalForm::mrCancel);
    });
    // Returns once the queued callback has closed the comment dialog.
    session->aReportExecute();
    QVERIFY(previews().isEmpty());
    QVERIFY(session->tracker().state().comment.isEmpty());
    QVERIFY(!errors.fieldValue(QStringLiteral("TypeErrStr")).isValid());

    // Button2 accepts the comment dialog, which lets the report go on.
    QTimer::singleShot(0, session->forms().fComment, [this] {
        session->forms().fComment->Memo1->setPlainText(QStringLiteral("Well done"));
        session->forms().fComment->Button2->click();
    });
    session->aReportExecute();
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().constFirst();
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->isModal());
    QCOMPARE(session->tracker().state().comment, QStringLiteral("Well done"));
    // The text fields are filled only when a report is made: type 5 reads "Style", severity 4
    // "Minor", and a true repeat "Yes".
    QCOMPARE(errors.fieldValue(QStringLiteral("TypeErrStr")).toString(), QStringLiteral("Style"));
    QCOMPARE(errors.fieldValue(QStringLiteral("SeverityStr")).toString(), QStringLiteral("Minor"));
    QCOMPARE(errors.fieldValue(QStringLiteral("RepeatStr")).toString(), QStringLiteral("Yes"));
    QStringList texts;
    for (const ReportPage& page : preview->document().pages) {
        for (const PlacedItem& item : page.items)
            texts.append(item.text);
    }
    QVERIFY(texts.contains(QStringLiteral("<b>Исходник</b>")));
    QVERIFY(texts.contains(QStringLiteral("Editor’s Notes: Well done")));
    // The quality score of the list goes with the snapshot, in the report's language.
    QVERIFY(preview->snapshot().quality);
    QCOMPARE(preview->snapshot().quality->title, QStringLiteral("Quality score"));
    // The single severity-4 record is worth 1 point, which is also the last point of the quality
    // series.
    QCOMPARE(preview->snapshot().quality->points.last(), qint64(1));

    // A second report offers the first comment; the open preview keeps its snapshot.
    QTimer::singleShot(0, session->forms().fComment, [this] {
        QCOMPARE(session->forms().fComment->Memo1->toPlainText(), QStringLiteral("Well done"));
        session->forms().fComment->Button2->click();
    });
    // The list is emptied before the second report; the first preview must keep the record it was
    // made with.
    errors.emptyDataSet();
    session->aReportExecute();
    // The first preview is still open, so the second report adds a second one.
    QCOMPARE(previews().size(), 2);
    QStringList firstTexts;
    for (const PlacedItem& item : preview->document().pages.constFirst().items)
        firstTexts.append(item.text);
    QVERIFY(firstTexts.contains(QStringLiteral("<b>Исходник</b>")));
    QVERIFY(errors.isEmpty());
    for (ReportPreview* open : previews())
        open->close();
}

// Each row gives a language code, a series, and the texts the chart draws: title, left-axis
// labels, bottom-axis labels, then the two axis titles.
void TestMainWindow::chartSameInWindowAndReport_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<qint32>>("series");
    QTest::addColumn<QStringList>("texts");
    // Turns UTF-8 literals into a string list, so the Russian rows can be written as plain text.
    const auto texts = [](std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* text : list)
            result.append(QString::fromUtf8(text));
        return result;
    };
    const QList<qint32> reset = {0};
    // 25 points, minute 0 to minute 24; the peak of 41 gives a keystroke axis of 0 to 60 in steps
    // of 20, and the minutes run 0 to 25 in steps of 5.
    const QList<qint32> job = {0, 12, 40, 7, 0, 3, 25, 33, 18, 9, 0, 41, 38, 12, 6, 5, 0, 0, 27, 31, 19, 22, 8, 1, 14};
    // The title, the keystrokes from 0, the minutes from 0 (the reset point is minute 0), the axis titles.
    QTest::newRow("ru, reset") << 0 << reset
                               << texts({"Количество значимых нажатий в минуту", "0", "1", "0", "1", "Нажатия",
                                         "Минуты"});
    QTest::newRow("en, reset") << 1 << reset
                               << texts({"Number of useful keystrokes per minute", "0", "1", "0", "1", "Keystrokes",
                                         "Minutes"});
    QTest::newRow("ru, 24 minutes") << 0 << job
                                    << texts({"Количество значимых нажатий в минуту", "0", "20", "40", "60", "0", "5",
                                              "10", "15", "20", "25", "Нажатия", "Минуты"});
    QTest::newRow("en, 24 minutes") << 1 << job
                                    << texts({"Number of useful keystrokes per minute", "0", "20", "40", "60", "0", "5",
                                              "10", "15", "20", "25", "Keystrokes", "Minutes"});
}

// Draws the chart in the window and in the report and checks both for the same texts.
void TestMainWindow::chartSameInWindowAndReport()
{
    QFETCH(int, language);
    QFETCH(QList<qint32>, series);
    QFETCH(QStringList, texts);
    // Starts in the other language, 1 - language, so the switch below must really change the
    // chart's texts.
    session->Localize(static_cast<Language>(1 - language));
    session->tracker().setSeries(series);
    session->Localize(static_cast<Language>(language));
    QCOMPARE(chart()->series(), series);

    QPicture shown;
    // Renders into a picture, so the texts can be read without a screen.
    chart()->render(&shown);
    QCOMPARE(TextRecorder::textsOf(shown), texts);

    // Accepts the comment dialog without text; only the chart in the report's snapshot matters
    // here.
    QTimer::singleShot(0, session->forms().fComment, [this] { session->forms().fComment->Button2->click(); });
    session->aReportExecute();
    const QList<ReportPreview*> previews = window->findChildren<ReportPreview*>();
    QCOMPARE(previews.size(), 1);
    // The report holds its own copy of the chart, made at report time.
    const QPicture printed = previews.first()->snapshot().chart;
    // The printed chart has its own size, 688 by 159, unlike the window's, yet it must draw the
    // same texts.
    QCOMPARE(printed.boundingRect(), QRect(0, 0, 688, 159));
    QCOMPARE(TextRecorder::textsOf(printed), texts);
    previews.first()->close();
}

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
