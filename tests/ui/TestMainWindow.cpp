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
#include "TfScrivlet.h"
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
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// The texts a picture draws, in the order drawn: what a reader of the chart sees, whatever its size.
class TextRecorder : public QPaintDevice
{
public:
    static QStringList textsOf(const QPicture& picture)
    {
        TextRecorder recorder;
        QPainter painter(&recorder);
        painter.drawPicture(0, 0, picture);
        painter.end();
        return recorder.engine.texts;
    }

    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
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
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
        Type type() const override { return User; }

        QStringList texts;
    };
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
    QWidget* child(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    KeystrokeChartView* chart() const { return window->findChild<KeystrokeChartView*>(QStringLiteral("Chart1")); }

    // Each window saves and loads its job in a data folder of its own, never in the user's.
    std::unique_ptr<QTemporaryDir> dataHome;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<FakeWindowSystem> windows;
    std::unique_ptr<TfScrivlet> window;
    std::unique_ptr<TfAbout> fAbout;
    std::unique_ptr<TfSelectApplication> fSelectApplication;
    std::unique_ptr<TfEditCnt> fEditCnt;
    std::unique_ptr<TfEditTime> fEditTime;
    std::unique_ptr<TfComment> fComment;
    std::unique_ptr<TfDialog> fDialog;
};

void TestMainWindow::init()
{
    dm = std::make_unique<Tdm>();
    windows = std::make_unique<FakeWindowSystem>();
    dataHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    window = std::make_unique<TfScrivlet>(*dm, *windows);
    fAbout = std::make_unique<TfAbout>();
    fSelectApplication = std::make_unique<TfSelectApplication>();
    fEditCnt = std::make_unique<TfEditCnt>();
    fEditTime = std::make_unique<TfEditTime>();
    fComment = std::make_unique<TfComment>();
    fDialog = std::make_unique<TfDialog>();
    window->setForms(
        {fAbout.get(), fSelectApplication.get(), fEditCnt.get(), fEditTime.get(), fComment.get(), fDialog.get()});
    // The monitor and the job commands are the tracker's and are tested there; here only what reaches them counts.
    window->Timer1->stop();
    for (QAction* action : {window->aStart, window->aPause, window->aStop})
        QObject::disconnect(action, &QAction::triggered, &window->tracker(), nullptr);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestMainWindow::cleanup()
{
    StandardMessage::setHandler({});
    window.reset();
    fDialog.reset();
    fComment.reset();
    fEditTime.reset();
    fEditCnt.reset();
    fSelectApplication.reset();
    fAbout.reset();
}

void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("window") << QString() << QRect(0, 0, 1137, 644);
    QTest::newRow("command bar") << QStringLiteral("dxNavBar1") << QRect(0, 0, 217, 644);
    QTest::newRow("tabs") << QStringLiteral("cxPageControl1") << QRect(217, 0, 920, 644);
    QTest::newRow("ENG") << QStringLiteral("Button3") << QRect(1071, 0, 34, 20);
    QTest::newRow("RUS") << QStringLiteral("Button2") << QRect(1104, 0, 33, 20);
    QTest::newRow("chart") << QStringLiteral("Chart1") << QRect(3, 184, 497, 144);
}

void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    if (name.isEmpty()) {
        QCOMPARE(window->size(), geometry.size());
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("Scrivlet"));
        return;
    }
    QWidget* widget = window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
}

void TestMainWindow::commandBarFollowsActions()
{
    const QList<QAction*> expected = {window->aSelectDocument,
                                      window->aEnterSize,
                                      window->aEnterTime,
                                      nullptr,
                                      window->aStart,
                                      window->aPause,
                                      window->aStop,
                                      nullptr,
                                      window->aReport,
                                      window->aJobs,
                                      nullptr,
                                      window->aAbout,
                                      nullptr,
                                      window->aClose};
    const QList<NavBarLink*>& items = window->dxNavBar1->items();
    QCOMPARE(items.size(), expected.size());
    int lastTop = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i) ? items.at(i)->action() : nullptr, expected.at(i));
        if (!items.at(i))
            continue;
        QVERIFY(items.at(i)->y() > lastTop);
        lastTop = items.at(i)->y();
        QCOMPARE(items.at(i)->text(), expected.at(i)->text());
        QCOMPARE(items.at(i)->isEnabled(), expected.at(i)->isEnabled());
    }

    // A click on a link runs its action; a disabled link does nothing.
    NavBarLink* about = items.at(11);
    QSignalSpy aboutRuns(window->aAbout, &QAction::triggered);
    QTimer::singleShot(0, fAbout.get(), [this] { fAbout->done(ModalForm::mrCancel); });
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(aboutRuns.count(), 1);
    NavBarLink* stop = items.at(6);
    QVERIFY(!stop->isEnabled());
    QSignalSpy stopRuns(window->aStop, &QAction::triggered);
    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(stopRuns.count(), 0);

    window->Localize(1);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Select document..."));
}

void TestMainWindow::captionsByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("focus");
    // aEnterTime, tab 1, cCost, chart title, bottom axis, Button9, fEditCnt caption, fComment caption,
    // fSelectApplication's bSelect.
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

void TestMainWindow::captionsByLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, focus);
    window->Localize(0);
    qobject_cast<QPushButton*>(child("Button8"))->setFocus();
    window->Localize(language);

    QCOMPARE(window->tracker().state().language, language);
    const QStringList actual = {window->aEnterTime->text(),
                                window->cxPageControl1->tabText(0),
                                qobject_cast<QLabel*>(child("cCost"))->text(),
                                chart()->texts().title,
                                chart()->texts().bottomAxis,
                                qobject_cast<QPushButton*>(child("Button9"))->text(),
                                fEditCnt->windowTitle(),
                                fComment->windowTitle(),
                                fSelectApplication->bSelect->text()};
    QCOMPARE(actual, texts);
    QCOMPARE(window->focusWidget()->objectName(), focus);
    // Never touched: the caption and the language buttons.
    QCOMPARE(window->windowTitle(), QStringLiteral("Scrivlet"));
    QCOMPARE(window->Button3->text(), QStringLiteral("ENG"));
}

void TestMainWindow::startCaptionFollowsContinue()
{
    const QImage stopImage = ImageLists::ImageList2(ImageLists::Stop).pixmap(16).toImage();
    window->tracker().state().isContinue = true;
    window->Localize(1);
    QCOMPARE(window->aStart->text(), QStringLiteral("Continue work"));
    QCOMPARE(window->N6->text(), QStringLiteral("Continue work"));
    window->Localize(0);
    QCOMPARE(window->N6->text(), QStringLiteral("Возобновить работу"));
    window->tracker().state().isContinue = false;
    window->Localize(0);
    QCOMPARE(window->N6->text(), QStringLiteral("Старт"));
    // The tray entry keeps its own icon whatever the action shows.
    QCOMPARE(window->N6->icon().pixmap(16).toImage(), stopImage);
    QVERIFY(window->aStart->icon().pixmap(16).toImage() != stopImage);
}

void TestMainWindow::enableRulesApplied_data()
{
    QTest::addColumn<bool>("docSelected");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("finished");
    // select, size, time, start, pause, stop, report
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("no document") << false << false << false
                                 << QList<bool>{true, false, false, false, false, false, false};
    QTest::newRow("ready") << true << false << false << QList<bool>{true, true, true, true, false, false, false};
    QTest::newRow("running") << true << true << false << QList<bool>{false, false, false, false, true, true, false};
    QTest::newRow("stopped") << true << false << true << QList<bool>{true, true, true, true, false, false, true};
}

void TestMainWindow::enableRulesApplied()
{
    QFETCH(bool, docSelected);
    QFETCH(bool, running);
    QFETCH(bool, finished);
    QFETCH(QList<bool>, enabled);
    JobState& state = window->tracker().state();
    state.docSelected = docSelected;
    state.isRunning = running;
    state.isComplete = !running;
    state.isFinished = finished;
    const QList<QAction*> actions = {window->aSelectDocument, window->aEnterSize, window->aEnterTime, window->aStart,
                                     window->aPause,          window->aStop,      window->aReport};
    // The update pass runs by itself whenever the event loop goes idle.
    auto states = [&actions] {
        QList<bool> result;
        for (QAction* action : actions)
            result.append(action->isEnabled());
        return result;
    };
    idlePass();
    QCOMPARE(states(), enabled);
    QVERIFY(window->aAbout->isEnabled());
    QVERIFY(window->aClose->isEnabled());
    // The tray menu's entries follow too.
    QCOMPARE(window->N6->isEnabled(), enabled.at(3));
    if (!docSelected) {
        QCOMPARE(window->lApplicationName->text(), QStringLiteral("Документ не выбран"));
        QCOMPARE(window->viewBand->text(), QStringLiteral("Документ не выбран"));
    }
}

void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<int>("runs");
    QTest::newRow("Alt+F5 starts") << int(Qt::Key_F5) << QStringLiteral("aStart") << true << false << 1;
    QTest::newRow("Alt+F6 pauses") << int(Qt::Key_F6) << QStringLiteral("aPause") << true << false << 1;
    QTest::newRow("Alt+F7 stops") << int(Qt::Key_F7) << QStringLiteral("aStop") << true << false << 1;
    QTest::newRow("disabled action") << int(Qt::Key_F5) << QStringLiteral("aStart") << false << false << 0;
    QTest::newRow("modal dialog open") << int(Qt::Key_F5) << QStringLiteral("aStart") << true << true << 0;
}

void TestMainWindow::shortcuts()
{
    QFETCH(int, key);
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    QFETCH(bool, modal);
    QFETCH(int, runs);
    // Hold the enable rules still: a running job without a time limit enables all three.
    JobState& state = window->tracker().state();
    state.docSelected = true;
    state.isRunning = enabled;
    state.isComplete = !enabled;
    auto* target = window->findChild<QAction*>(action);
    QVERIFY(target);
    if (action == QLatin1String("aStart")) {
        state.isRunning = false;
        state.isComplete = true;
        state.isPaused = true;
        if (!enabled)
            state.docSelected = false;
    }
    idlePass();
    QCOMPARE(target->isEnabled(), enabled);

    QSignalSpy triggered(target, &QAction::triggered);
    if (modal) {
        QTimer::singleShot(0, fAbout.get(), [this, key] {
            QTest::keyClick(fAbout.get(), Qt::Key(key), Qt::AltModifier);
            fAbout->done(ModalForm::mrCancel);
        });
        fAbout->exec();
    } else {
        QTest::keyClick(window.get(), Qt::Key(key), Qt::AltModifier);
    }
    QCOMPARE(triggered.count(), runs);
}

void TestMainWindow::documentLabelColour()
{
    JobState& state = window->tracker().state();
    state.docActive = true;
    window->tracker().UpdateInfo(true);
    QCOMPARE(window->lApplicationName->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    state.docActive = false;
    window->tracker().UpdateInfo(true);
    QCOMPARE(window->lApplicationName->palette().color(QPalette::WindowText),
             window->palette().color(QPalette::WindowText));
}

void TestMainWindow::minimiseWithoutTrayHostStaysMinimised()
{
    // The offscreen platform has no tray host: the window stays minimised instead of hiding for good.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    window->showMinimized();
    idlePass();
    QCOMPARE(windows->hideCalls, 0);
    QVERIFY(window->isMinimized());
    window->TrayIcon1DblClick();
    QCOMPARE(windows->restoreCalls, 1);
}

void TestMainWindow::captureShowsErrorList()
{
    QCOMPARE(window->cxPageControl1->currentWidget(), window->cxTabSheet1);
    window->captureError();
    // The main window and then the new editor in front of it.
    QCOMPARE(windows->restoreCalls, 2);
    QCOMPARE(window->cxPageControl1->currentWidget(), window->cxTabSheet2);
    QVERIFY(window->errorList->commands().fErrorEdit());
}

void TestMainWindow::qualityLineFollowsListSizeAndLanguage()
{
    MemTable& errors = *dm->cdsErrors;
    const auto add = [&errors](int severity) {
        errors.append();
        errors.setFieldValue(QStringLiteral("Source"), QStringLiteral("x"));
        errors.setFieldValue(QStringLiteral("TypeErr"), 1);
        errors.setFieldValue(QStringLiteral("Severity"), severity);
        errors.post();
    };
    // Figures take the system's decimal point.
    const auto withPoint = [](const char16_t* text) {
        return QString::fromUtf16(text).replace(QStringLiteral("{.}"), TfScrivlet::decimalPoint());
    };
    JobState& job = window->tracker().state();
    window->Localize(1);
    QTRY_COMPARE(window->lQuality->text(), QStringLiteral("Quality: 0 points. Reviewed text size is not defined"));
    QVERIFY(window->lQuality->isVisible());
    QVERIFY(window->lQuality->geometry().bottom() < window->Chart1->geometry().top());

    // Major and minor: 6 points.
    add(3);
    add(4);
    QTRY_COMPARE(window->lQuality->text(), QStringLiteral("Quality: 6 points. Reviewed text size is not defined"));
    job.planCnt = 4000;
    window->tracker().UpdateInfo(true);
    QCOMPARE(window->lQuality->text(), withPoint(u"Quality: 6 points, 1{.}5 per 1,000 characters, pass"));
    window->Localize(0);
    QCOMPARE(window->lQuality->text(), withPoint(u"Качество: 6 баллов, 1{.}5 на 1000 знаков, принято"));

    // An edit and a deletion are seen too: critical instead of major, then the minor one gone.
    errors.first();
    errors.edit();
    errors.setFieldValue(QStringLiteral("Severity"), 2);
    errors.post();
    QTRY_COMPARE(window->lQuality->text(), withPoint(u"Качество: 26 баллов, 6{.}5 на 1000 знаков, не принято"));
    errors.setRecNo(1);
    errors.deleteRecord();
    QTRY_COMPARE(window->lQuality->text(), withPoint(u"Качество: 25 баллов, 6{.}25 на 1000 знаков, не принято"));
    window->Localize(1);
    QCOMPARE(window->lQuality->text(), withPoint(u"Quality: 25 points, 6{.}25 per 1,000 characters, fail"));
    dm->clearErrors();
    QTRY_COMPARE(window->lQuality->text(), QStringLiteral("Quality: 0 points, 0 per 1,000 characters, pass"));
}

void TestMainWindow::ticksGoOnWhileNoticeOpen()
{
    // A running job with a 20-minute limit, one second before the warning.
    FakeClock clock;
    JobState& job = window->tracker().state();
    job.docSelected = true;
    job.planTime = 20 * 60 / 86400.0;
    job.isRunning = true;
    job.isComplete = false;
    job.startTime = clock.now() - 299 / 86400.0;
    job.lastActionTime = clock.now();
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
    int patience = 400;
    int timeUpWidth = 0;
    QTimer reviewer;
    reviewer.setInterval(25);
    connect(&reviewer, &QTimer::timeout, this, [&] {
        if (--patience < 0 && fDialog->isVisible()) {
            fDialog->done(ModalForm::mrCancel);
            return;
        }
        if (step == WaitingForWarning && fDialog->isVisible()
            && fDialog->Label1->text() == QStringLiteral("Осталось 15 минут.")) {
            // The limit passes while the warning is still open.
            clock.advanceSeconds(1000);
            job.lastActionTime = clock.now();
            step = WaitingForTimeUp;
        } else if (step == WaitingForTimeUp && fDialog->Label1->text() == QStringLiteral("Время истекло")) {
            // A later tick stopped the job and re-used the open dialog.
            timeUpWidth = fDialog->width();
            fDialog->done(ModalForm::mrCancel);
            step = WaitingForRepeat;
        } else if (step == WaitingForRepeat && fDialog->isVisible()) {
            // The tick that waited on the warning announces the time-up once more.
            fDialog->done(ModalForm::mrCancel);
            step = Done;
        }
    });
    reviewer.start();
    window->Timer1->setInterval(50);
    window->Timer1->start();
    QTRY_COMPARE_WITH_TIMEOUT(step, int(Done), 15000);
    window->Timer1->stop();
    QCOMPARE(timeUpWidth, 250);
    QVERIFY(job.isFinished);
    QVERIFY(job.is15Min);
}

void TestMainWindow::noticeAlreadyOpenTakesText()
{
    fDialog->show();
    window->setNotice(QStringLiteral("Time is up!"), 250);
    QVERIFY(!window->execNotice());
    QCOMPARE(fDialog->Label1->text(), QStringLiteral("Time is up!"));
    QCOMPARE(fDialog->width(), 250);
    fDialog->hide();
}

void TestMainWindow::hooksUnavailableIsReported()
{
    QStringList shown;
    StandardMessage::setHandler([&shown](const QString&, const QString& text) { shown.append(text); });
    window->tracker().state().language = 1;
    window->reportHooksUnavailable();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().contains(QStringLiteral("ScrivletHook")));
}

void TestMainWindow::failedSaveShownUntilASaveSucceeds()
{
    auto* line = window->findChild<QLabel*>(QStringLiteral("lStoreStatus"));
    QVERIFY(line);
    QVERIFY(!line->isVisible());
    // A file where the data folder should be: every write fails, whoever runs the test.
    const QString folder = dataHome->path() + QStringLiteral("/Scrivlet");
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    window->Localize(1);
    window->saveState();
    QTRY_VERIFY(line->isVisible());
    QVERIFY2(line->text().startsWith(QStringLiteral("The job could not be saved")), qPrintable(line->text()));
    window->Localize(0);
    QVERIFY2(line->text().startsWith(QStringLiteral("Работа не сохранена")), qPrintable(line->text()));
    // The next save that succeeds takes the line away.
    QVERIFY(QFile::remove(folder));
    window->saveState();
    QTRY_VERIFY(!line->isVisible());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/state.dat")));
}

void TestMainWindow::reportCommand()
{
    // Entered while Russian was on, reported in English.
    MemTable& errors = *dm->cdsErrors;
    errors.append();
    errors.setFieldValue(QStringLiteral("Source"), QStringLiteral("<b>Исходник</b>"));
    errors.setFieldValue(QStringLiteral("TypeErr"), 5);
    errors.setFieldValue(QStringLiteral("Severity"), 4);
    errors.setFieldValue(QStringLiteral("Repeat"), true);
    errors.post();
    window->Localize(1);
    auto previews = [this] {
        return window->findChildren<ReportPreview*>();
    };

    // Cancelling the comment dialog changes nothing.
    QTimer::singleShot(0, fComment.get(), [this] {
        fComment->Memo1->setPlainText(QStringLiteral("not taken"));
        fComment->done(ModalForm::mrCancel);
    });
    window->aReportExecute();
    QVERIFY(previews().isEmpty());
    QVERIFY(window->tracker().state().comment.isEmpty());
    QVERIFY(!errors.fieldValue(QStringLiteral("TypeErrStr")).isValid());

    QTimer::singleShot(0, fComment.get(), [this] {
        fComment->Memo1->setPlainText(QStringLiteral("Well done"));
        fComment->Button2->click();
    });
    window->aReportExecute();
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().constFirst();
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->isModal());
    QCOMPARE(window->tracker().state().comment, QStringLiteral("Well done"));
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
    QCOMPARE(preview->snapshot().quality->points.last(), qint64(1));

    // A second report offers the first comment; the open preview keeps its snapshot.
    QTimer::singleShot(0, fComment.get(), [this] {
        QCOMPARE(fComment->Memo1->toPlainText(), QStringLiteral("Well done"));
        fComment->Button2->click();
    });
    errors.emptyDataSet();
    window->aReportExecute();
    QCOMPARE(previews().size(), 2);
    QStringList firstTexts;
    for (const PlacedItem& item : preview->document().pages.constFirst().items)
        firstTexts.append(item.text);
    QVERIFY(firstTexts.contains(QStringLiteral("<b>Исходник</b>")));
    QVERIFY(errors.isEmpty());
    for (ReportPreview* open : previews())
        open->close();
}

void TestMainWindow::chartSameInWindowAndReport_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<qint32>>("series");
    QTest::addColumn<QStringList>("texts");
    const auto texts = [](std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* text : list)
            result.append(QString::fromUtf8(text));
        return result;
    };
    const QList<qint32> reset = {0};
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

void TestMainWindow::chartSameInWindowAndReport()
{
    QFETCH(int, language);
    QFETCH(QList<qint32>, series);
    QFETCH(QStringList, texts);
    window->Localize(1 - language);
    window->tracker().setSeries(series);
    window->Localize(language);
    QCOMPARE(chart()->series(), series);

    QPicture shown;
    chart()->render(&shown);
    QCOMPARE(TextRecorder::textsOf(shown), texts);

    QTimer::singleShot(0, fComment.get(), [this] { fComment->Button2->click(); });
    window->aReportExecute();
    const QList<ReportPreview*> previews = window->findChildren<ReportPreview*>();
    QCOMPARE(previews.size(), 1);
    const QPicture printed = previews.first()->snapshot().chart;
    QCOMPARE(printed.boundingRect(), QRect(0, 0, 688, 159));
    QCOMPARE(TextRecorder::textsOf(printed), texts);
    previews.first()->close();
}

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
