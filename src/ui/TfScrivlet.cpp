#include "TfScrivlet.h"

#include "AccessibleFactory.h"
#include "AnsiCodePage.h"
#include "AppPaths.h"
#include "Clock.h"
#include "ErrorEditor.h"
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "HookLibrary.h"
#include "HookMessageFilter.h"
#include "ImageLists.h"
#include "JobArchive.h"
#include "JobStore.h"
#include "JobTracker.h"
#include "KeystrokeChartView.h"
#include "LanguageCatalogue.h"
#include "LanguageSettings.h"
#include "MemTable.h"
#include "NavBar.h"
#include "QtTranslations.h"
#include "ReportCommand.h"
#include "SaveWriter.h"
#include "StoreStatusLine.h"
#include "Tdm.h"
#include "TrayHost.h"
#include "WindowSystem.h"
#include "dialogs/JobsDialog.h"
#include "dialogs/StandardMessage.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {
constexpr int navBarWidth = NavBar::barWidth;
constexpr int captionLeft = 7;
constexpr int valueLeft = 277;
constexpr int labelHeight = 17;

QString catalogueText(const QString& key, qint32 lang)
{
    return LanguageCatalogue::text(key, lang).value_or(QString());
}

QFont tahoma(bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
} // namespace

TfScrivlet::TfScrivlet(Tdm& dm, WindowSystem& windows, QWidget* parent)
    : QWidget(parent)
    , dm(dm)
    , windows(windows)
{
    setObjectName(QStringLiteral("fScrivlet"));
    setWindowTitle(QStringLiteral("Scrivlet"));
    setWindowIcon(ImageLists::ImageList1());
    // Tahoma is rarely installed here; Liberation Sans is the closest in width, DejaVu the last resort.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The report's Arial where the system has it (Windows always does); its metric twin elsewhere, also where the
    // font database is not fontconfig's (Wine).
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    setFont(tahoma());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    // A fixed size: the frame cannot be dragged. Openbox then offers no maximise button either.
    setFixedSize(clientWidth, clientHeight);
    if (const QScreen* display = screen()) {
        const QRect area = display->availableGeometry();
        move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
    }

    AccessibleFactory::install();
    AccessibleFactory::refresh(this);
    qtTexts = new QtTranslations(this);
    hooks = std::make_unique<HookLibrary>(winId());
    job = std::make_unique<JobTracker>(*this, *hooks, windows);
    store = std::make_unique<JobStore>(*job, dm, AnsiCodePage::system());

    createActions();
    buildNavBar();

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->setGeometry(navBarWidth, 0, clientWidth - navBarWidth, clientHeight);
    cxPageControl1->setDocumentMode(false);
    cxTabSheet1 = new QWidget;
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    cxTabSheet2 = new QWidget;
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    cxPageControl1->addTab(cxTabSheet1, LanguageCatalogue::design(QStringLiteral("cxTabSheet1")));
    cxPageControl1->addTab(cxTabSheet2, LanguageCatalogue::design(QStringLiteral("cxTabSheet2")));
    buildCommonTab();
    buildErrorsTab();
    cxPageControl1->setCurrentWidget(cxTabSheet1);

    // The language buttons lie over the right end of the tab strip.
    Button3 = new QPushButton(QStringLiteral("ENG"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedSize(34, 20);
    Button2 = new QPushButton(QStringLiteral("RUS"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedSize(33, 20);
    for (QPushButton* button : {Button3, Button2})
        button->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, &TfScrivlet::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TfScrivlet::Button2Click);
    Button3->move(width() - 66, 0);
    Button2->move(width() - 33, 0);

    buildTray();
    buildStoreStatus();

    connect(job.get(), &JobTracker::labelsChanged, this, &TfScrivlet::showLabels);
    connect(job.get(), &JobTracker::seriesReset, this, &TfScrivlet::resetChart);
    connect(job.get(), &JobTracker::pointAppended, this, &TfScrivlet::appendChartPoint);
    connect(job.get(), &JobTracker::trayHintChanged, TrayIcon1, &QSystemTrayIcon::setToolTip);
    connect(dm.cdsErrors, &MemTable::reset, this, &TfScrivlet::scheduleQuality);
    connect(dm.cdsErrors, &MemTable::inserted, this, &TfScrivlet::scheduleQuality);
    connect(dm.cdsErrors, &MemTable::removed, this, &TfScrivlet::scheduleQuality);
    connect(dm.cdsErrors, &MemTable::changed, this, &TfScrivlet::scheduleQuality);

    hookFilter = std::make_unique<HookMessageFilter>(winId(), *job);
    QCoreApplication::instance()->installNativeEventFilter(hookFilter.get());

    // The update pass of the action list: every time the event loop is about to wait.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TfScrivlet::ActionManager1Update);

    FormCreate();

    // The first tick is handled once the message loop runs, after the first showing.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Queued: a tick waiting in a notice's nested loop must not hold back the ticks that follow, and a
    // timer does not fire again while its own handler is still running.
    connect(Timer1, &QTimer::timeout, job.get(), &JobTracker::Timer1Timer, Qt::QueuedConnection);
    Timer1->start();
}

TfScrivlet::~TfScrivlet()
{
    // No hook outlives the main window.
    QCoreApplication::instance()->removeNativeEventFilter(hookFilter.get());
    hooks->StopHooks();
}

void TfScrivlet::setForms(const Forms& dialogs)
{
    forms = dialogs;
}

QString TfScrivlet::GetPath(int mode) const
{
    return AppPaths::GetPath(mode);
}

void TfScrivlet::createActions()
{
    auto make = [this](const char* name, int image) {
        auto* action = new QAction(this);
        const QString key = QString::fromLatin1(name);
        action->setObjectName(key);
        action->setText(LanguageCatalogue::design(key));
        action->setIcon(ImageLists::ImageList2(image));
        return action;
    };
    aClose = make("aClose", ImageLists::Exit);
    aSelectDocument = make("aSelectDocument", ImageLists::Open);
    aEnterSize = make("aEnterSize", ImageLists::Size);
    aEnterTime = make("aEnterTime", ImageLists::Time);
    aStart = make("aStart", ImageLists::Start);
    aPause = make("aPause", ImageLists::Pause);
    aStop = make("aStop", ImageLists::Stop);
    aReport = make("aReport", ImageLists::Report);
    aAbout = make("aAbout", ImageLists::Information);
    aJobs = make("aJobs", ImageLists::Report);

    // The program's own shortcuts: any window of the program with the focus, none behind a modal dialog.
    const std::pair<QAction*, Qt::Key> shortcuts[] = {{aStart, Qt::Key_F5}, {aPause, Qt::Key_F6}, {aStop, Qt::Key_F7}};
    for (const auto& [action, key] : shortcuts) {
        action->setShortcut(QKeySequence(Qt::ALT | key));
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }

    // Until the first update pass: what no document allows.
    for (QAction* action : {aEnterSize, aEnterTime, aStart, aPause, aStop, aReport})
        action->setEnabled(false);

    connect(aClose, &QAction::triggered, this, &TfScrivlet::aCloseExecute);
    connect(aSelectDocument, &QAction::triggered, job.get(), &JobTracker::aSelectDocumentExecute);
    connect(aEnterSize, &QAction::triggered, job.get(), &JobTracker::aEnterSizeExecute);
    connect(aEnterTime, &QAction::triggered, job.get(), &JobTracker::aEnterTimeExecute);
    connect(aStart, &QAction::triggered, job.get(), &JobTracker::aStartExecute);
    connect(aPause, &QAction::triggered, job.get(), &JobTracker::aPauseExecute);
    connect(aStop, &QAction::triggered, job.get(), &JobTracker::aStopExecute);
    connect(aAbout, &QAction::triggered, this, &TfScrivlet::aAboutExecute);
    connect(aReport, &QAction::triggered, this, &TfScrivlet::aReportExecute);
    connect(aJobs, &QAction::triggered, this, &TfScrivlet::aJobsExecute);
}

void TfScrivlet::buildNavBar()
{
    dxNavBar1 = new NavBar(this);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    dxNavBar1->setGeometry(0, 0, navBarWidth, clientHeight);
    dxNavBar1->addLink(aSelectDocument);
    dxNavBar1->addLink(aEnterSize);
    dxNavBar1->addLink(aEnterTime);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(aStart);
    dxNavBar1->addLink(aPause);
    dxNavBar1->addLink(aStop);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(aReport);
    dxNavBar1->addLink(aJobs);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(aAbout);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(aClose);
}

void TfScrivlet::buildCommonTab()
{
    QWidget* page = cxTabSheet1;
    const int valueWidth = cxPageControl1->width() - valueLeft - 12;
    auto caption = [page](const char* name, int top) {
        const QString key = QString::fromLatin1(name);
        auto* label = new QLabel(LanguageCatalogue::design(key), page);
        label->setObjectName(key);
        label->setFont(tahoma(true));
        label->setGeometry(captionLeft, top, valueLeft - captionLeft - 4, labelHeight);
        return label;
    };
    auto value = [page](const char* name, int left, int top, int width) {
        auto* label = new QLabel(QStringLiteral("-"), page);
        label->setObjectName(QString::fromLatin1(name));
        // A window title is shown as it stands, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(left, top, width, labelHeight);
        return label;
    };
    cApplicationName = caption("cApplicationName", 3);
    lApplicationName = value("lApplicationName", captionLeft, 23, cxPageControl1->width() - 2 * captionLeft - 8);
    cPlanVolume = caption("cPlanVolume", 46);
    lPlanEditCnt = value("lPlanEditCnt", valueLeft, 46, valueWidth);
    cPlanTime = caption("cPlanTime", 69);
    lPlanTime = value("lPlanTime", valueLeft, 69, valueWidth);
    cTime = caption("cTime", 92);
    lTime = value("lTime", valueLeft, 92, valueWidth);
    cCnt = caption("cCnt", 115);
    lCnt = value("lCnt", valueLeft, 115, valueWidth);
    cCost = caption("cCost", 138);
    lCost = value("lCost", valueLeft, 138, valueWidth);
    // Each figure is read out under its caption, in whichever language the caption is.
    const std::pair<QLabel*, QLabel*> figures[] = {{cApplicationName, lApplicationName},
                                                   {cPlanVolume, lPlanEditCnt},
                                                   {cPlanTime, lPlanTime},
                                                   {cTime, lTime},
                                                   {cCnt, lCnt},
                                                   {cCost, lCost}};
    for (const auto& [captionLabel, valueLabel] : figures)
        AccessibleFactory::setCaption(captionLabel, valueLabel);
    lQuality = value("lQuality", captionLeft, 161, cxPageControl1->width() - 2 * captionLeft - 8);
    lQuality->setText(QString());
    AccessibleFactory::setFigure(lQuality);
    // Speed stays hidden, but its texts are kept up to date for the report.
    cSpeed = caption("cSpeed", 161);
    lSpeed = value("lSpeed", valueLeft, 161, valueWidth);
    AccessibleFactory::setCaption(cSpeed, lSpeed);
    cSpeed->hide();
    lSpeed->hide();

    Chart1 = new KeystrokeChartView(page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(3, 184, 497, 144);
    AccessibleFactory::refresh(Chart1);
}

void TfScrivlet::buildErrorsTab()
{
    auto* pageLayout = new QVBoxLayout(cxTabSheet2);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    errorList = new ErrorListPage(
        dm, windows, [this] { return job->state().language; }, cxTabSheet2);
    errorList->setObjectName(QStringLiteral("errorList"));
    // The program's shortcuts reach an open editor too, also while this window is in the tray.
    errorList->setEditorActions({aStart, aPause, aStop});
    errorList->qualityTable = [this] {
        return qualityScore().table(job->state().language, decimalPoint());
    };
    pageLayout->addWidget(errorList);
    cxGrid1 = errorList->cxGrid1;
    viewBand = errorList->viewBand;
    Panel1 = errorList->Panel1;
    Button8 = errorList->Button8;
    Button7 = errorList->Button7;
    Button6 = errorList->Button6;
    Button9 = errorList->Button9;
}

void TfScrivlet::buildTray()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto separator = [this](const char* name) {
        PopupMenu1->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    PopupMenu1->addAction(aSelectDocument);
    PopupMenu1->addAction(aEnterSize);
    PopupMenu1->addAction(aEnterTime);
    separator("N11");
    // Its own entry for the start command: the icon stays the stop image, caption and state follow aStart.
    N6 = new QAction(ImageLists::ImageList2(ImageLists::Stop), aStart->text(), PopupMenu1);
    N6->setObjectName(QStringLiteral("N6"));
    N6->setEnabled(aStart->isEnabled());
    connect(aStart, &QAction::changed, N6, [this] {
        N6->setText(aStart->text());
        N6->setEnabled(aStart->isEnabled());
    });
    connect(N6, &QAction::triggered, aStart, [this] { aStart->trigger(); });
    PopupMenu1->addAction(N6);
    PopupMenu1->addAction(aPause);
    PopupMenu1->addAction(aStop);
    separator("N12");
    PopupMenu1->addAction(aReport);
    PopupMenu1->addAction(aJobs);
    separator("N13");
    PopupMenu1->addAction(aAbout);
    separator("N1");
    PopupMenu1->addAction(aClose);

    TrayIcon1 = new QSystemTrayIcon(ImageLists::ImageList1(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Scrivlet"));
    TrayIcon1->setContextMenu(PopupMenu1);
    trayIsStatusNotifier = TrayHost::isStatusNotifier();
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { TrayIcon1Activated(reason); });
    TrayIcon1->show();
}

void TfScrivlet::showLabels()
{
    // Once a second: what did not change is left alone, so a listening screen reader hears only news.
    const ValueLabels& values = job->labels();
    AccessibleFactory::setText(lApplicationName, values.lApplicationName);
    viewBand->setText(values.lApplicationName);
    // The grid is read out under its band, the document's title.
    if (cxGrid1->accessibleName() != values.lApplicationName)
        cxGrid1->setAccessibleName(values.lApplicationName);
    AccessibleFactory::setText(lPlanEditCnt, values.lPlanEditCnt);
    AccessibleFactory::setText(lPlanTime, values.lPlanTime);
    AccessibleFactory::setText(lTime, values.lTime);
    AccessibleFactory::setText(lCnt, values.lCnt);
    AccessibleFactory::setText(lSpeed, values.lSpeed);
    AccessibleFactory::setText(lCost, values.lCost);
    if (job->state().planCnt != qualitySize || job->state().language != qualityLanguage)
        showQuality();
    const QColor colour = job->documentInFront() ? QColor(0, 128, 0) : palette().color(QPalette::WindowText);
    if (lApplicationName->palette().color(QPalette::WindowText) != colour) {
        QPalette labelPalette = lApplicationName->palette();
        labelPalette.setColor(QPalette::WindowText, colour);
        lApplicationName->setPalette(labelPalette);
    }
}

void TfScrivlet::scheduleQuality()
{
    if (std::exchange(qualityPending, true))
        return;
    QMetaObject::invokeMethod(this, &TfScrivlet::showQuality, Qt::QueuedConnection);
}

void TfScrivlet::showQuality()
{
    qualityPending = false;
    qualitySize = job->state().planCnt;
    qualityLanguage = job->state().language;
    AccessibleFactory::setText(lQuality, qualityScore().line(qualityLanguage, decimalPoint()));
}

void TfScrivlet::resetChart()
{
    Chart1->setSeries(job->series());
}

void TfScrivlet::appendChartPoint(int, int)
{
    Chart1->setSeries(job->series());
}

void TfScrivlet::ActionManager1Update()
{
    const ActionStates states = job->ActionManager1Update(aSelectDocument->isEnabled());
    aSelectDocument->setEnabled(states.selectDocument);
    aEnterSize->setEnabled(states.enterSize);
    aEnterTime->setEnabled(states.enterTime);
    aStart->setEnabled(states.start);
    aPause->setEnabled(states.pause);
    aStop->setEnabled(states.stop);
    aReport->setEnabled(states.report);
    aAbout->setEnabled(true);
    aClose->setEnabled(true);
}

void TfScrivlet::ApplicationEvents1Minimize()
{
    TrayIcon1->setVisible(true);
    // Without a tray host the window stays minimised where the taskbar can give it back.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        sendToTray();
}

void TfScrivlet::TrayIcon1DblClick()
{
    bringBack();
}

void TfScrivlet::TrayIcon1Activated(int reason)
{
    // An embedded icon reports a single click as a trigger too, and there only the double click brings back.
    if (reason == QSystemTrayIcon::DoubleClick || (reason == QSystemTrayIcon::Trigger && trayIsStatusNotifier))
        TrayIcon1DblClick();
}

void TfScrivlet::aAboutExecute()
{
    if (forms.fAbout)
        forms.fAbout->exec();
}

void TfScrivlet::aReportExecute()
{
    if (forms.fComment)
        ReportCommand::execute(*this, dm, *forms.fComment);
}

void TfScrivlet::aCloseExecute()
{
    close();
}

void TfScrivlet::Button2Click()
{
    Localize(0);
}

void TfScrivlet::Button3Click()
{
    Localize(1);
}

void TfScrivlet::FormCreate()
{
    JobState& state = job->state();
    state.isContinue = false;
    state.inSaveState = false;
    state.docSelected = false;
    job->labels().lApplicationName.clear();
    viewBand->clear();
    cxGrid1->setAccessibleName(QString());
    job->InitFlags();
    dm.createTables();
}

QualityScore TfScrivlet::qualityScore() const
{
    return QualityScore::of(*dm.cdsErrors, job->state().planCnt, quality);
}

QString TfScrivlet::decimalPoint()
{
    return QLocale::system().decimalPoint();
}

void TfScrivlet::FormShow()
{
    job->state().language = LanguageSettings::read(GetPath(AppPaths::ProgramFolder));
    quality = QualitySettings::read(QualitySettings::folder());
    qualitySize = -1;
    // The error list and the job; a job that loads brings its own language.
    store->LoadState();
    lStoreStatus->setAside(store->setAside());
    Localize(job->state().language);
    job->UpdateInfo(true);
}

void TfScrivlet::FormClose()
{
    saveState();
    // The last write is on disk before the program goes on to end.
    store->waitForSaves();
    LanguageSettings::write(GetPath(AppPaths::ProgramFolder), job->state().language);
}

void TfScrivlet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown) {
        shown = true;
        FormShow();
    }
}

void TfScrivlet::closeEvent(QCloseEvent* event)
{
    if (!closed) {
        closed = true;
        // A tick waiting on a notice must not go on once the job is saved for good.
        Timer1->stop();
        job->close();
        FormClose();
    }
    event->accept();
    TrayIcon1->hide();
    QCoreApplication::quit();
}

void TfScrivlet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising sends the window to the tray, after the state change has run its course.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(this, &TfScrivlet::ApplicationEvents1Minimize, Qt::QueuedConnection);
}

void TfScrivlet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The language buttons keep the top right corner.
    if (Button3 && Button2) {
        Button3->move(width() - 66, 0);
        Button2->move(width() - 33, 0);
        Button3->raise();
        Button2->raise();
    }
    if (cxPageControl1)
        cxPageControl1->setGeometry(navBarWidth, 0, width() - navBarWidth, height());
    if (dxNavBar1)
        dxNavBar1->setGeometry(0, 0, navBarWidth, height());
    if (lStoreStatus)
        lStoreStatus->setGeometry(8, height() - 128, navBarWidth - 16, 120);
}

void TfScrivlet::buildStoreStatus()
{
    // Under the command bar, so it shows on both tabs.
    lStoreStatus = new StoreStatusLine(this);
    lStoreStatus->setGeometry(8, height() - 128, navBarWidth - 16, 120);
    saveRetry = new QTimer(this);
    saveRetry->setSingleShot(true);
    saveRetry->setInterval(30000);
    connect(saveRetry, &QTimer::timeout, this, &TfScrivlet::saveState);
    // Saves are written by a thread of their own; the result comes back here.
    store->setBackground(true);
    connect(
        &store->writer(), &SaveWriter::finished, this,
        [this](const QString& error) {
            lStoreStatus->saveFinished(error);
            if (error.isEmpty())
                saveRetry->stop();
            else if (!saveRetry->isActive())
                saveRetry->start();
        },
        Qt::QueuedConnection);
    // A change of the list is saved at once, whether or not the clock runs.
    connect(&errorList->commands(), &ErrorListCommands::listChanged, this, &TfScrivlet::saveState);
}

void TfScrivlet::Localize(qint32 lang)
{
    job->state().language = lang;
    // Qt's own dialogs are run-time texts: Russian for 0, English for any other value.
    qtTexts->apply(lang);
    lStoreStatus->applyTexts(lang);
    if (LanguageCatalogue::applies(lang)) {
        applyTexts(lang);
        (lang == 0 ? Button2 : Button3)->setFocus();
        Q_EMIT localized(lang);
    }
    job->UpdateInfo(true);
}

void TfScrivlet::applyTexts(qint32 lang)
{
    auto text = [lang](const char* key) {
        return catalogueText(QString::fromLatin1(key), lang);
    };

    aSelectDocument->setText(text("aSelectDocument"));
    aEnterSize->setText(text("aEnterSize"));
    aEnterTime->setText(text("aEnterTime"));
    aStart->setText(text(job->state().isContinue ? "aStart.continue" : "aStart"));
    aPause->setText(text("aPause"));
    aStop->setText(text("aStop"));
    aReport->setText(text("aReport"));
    aJobs->setText(text("aJobs"));
    aAbout->setText(text("aAbout"));
    aClose->setText(text("aClose"));

    cApplicationName->setText(text("cApplicationName"));
    cPlanVolume->setText(text("cPlanVolume"));
    cPlanTime->setText(text("cPlanTime"));
    cTime->setText(text("cTime"));
    cSpeed->setText(text("cSpeed"));
    cCnt->setText(text("cCnt"));
    cCost->setText(text("cCost"));
    Chart1->setTexts(KeystrokeChartView::texts(lang));
    cxPageControl1->setTabText(cxPageControl1->indexOf(cxTabSheet1), text("cxTabSheet1"));
    cxPageControl1->setTabText(cxPageControl1->indexOf(cxTabSheet2), text("cxTabSheet2"));
    errorList->applyTexts(lang);

    if (TfEditCnt* dialog = forms.fEditCnt) {
        dialog->setWindowTitle(text("fEditCnt"));
        dialog->Label1->setText(text("fEditCnt.Label1"));
        dialog->Button1->setText(text("fEditCnt.Button1"));
        dialog->Button2->setText(text("fEditCnt.Button2"));
    }
    if (TfEditTime* dialog = forms.fEditTime) {
        dialog->setWindowTitle(text("fEditTime"));
        dialog->Label1->setText(text("fEditTime.Label1"));
        dialog->Button1->setText(text("fEditTime.Button1"));
        dialog->Button2->setText(text("fEditTime.Button2"));
    }
    if (TfAbout* dialog = forms.fAbout) {
        dialog->setWindowTitle(text("fAbout"));
        dialog->Button1->setText(text("fAbout.Button1"));
    }
    if (TfDialog* dialog = forms.fDialog)
        dialog->Button1->setText(text("fDialog.Button1"));
    if (TfComment* dialog = forms.fComment) {
        dialog->setWindowTitle(text("fComment"));
        dialog->Label1->setText(text("fComment.Label1"));
        dialog->Button1->setText(text("fComment.Button1"));
        dialog->Button2->setText(text("fComment.Button2"));
    }
    if (TfSelectApplication* dialog = forms.fSelectApplication) {
        dialog->setWindowTitle(text("fSelectApplication"));
        dialog->bSelect->setText(text("fSelectApplication.bSelect"));
        dialog->Button2->setText(text("fSelectApplication.Button2"));
    }
}

bool TfScrivlet::chooseDocument(QString& title, quint64& window)
{
    auto* chooser = forms.fSelectApplication;
    if (!chooser)
        return false;
    chooser->hide();
    if (chooser->exec() != ModalForm::mrOk || !chooser->cxListBox1->currentItem())
        return false;
    title = chooser->cxListBox1->currentItem()->text();
    window = chooser->cxListBox1->currentItem()->data(TfSelectApplication::windowRole).toULongLong();
    return true;
}

bool TfScrivlet::enterSize(qint32& planCnt)
{
    auto* dialog = forms.fEditCnt;
    if (!dialog)
        return false;
    dialog->hide();
    dialog->eCnt->setValue(planCnt);
    if (dialog->exec() != ModalForm::mrOk)
        return false;
    planCnt = dialog->eCnt->value();
    return true;
}

bool TfScrivlet::enterTime(double& planTime)
{
    auto* dialog = forms.fEditTime;
    if (!dialog)
        return false;
    dialog->hide();
    dialog->eTime->setTime(Clock::fromOleDate(planTime).time());
    if (dialog->exec() != ModalForm::mrOk)
        return false;
    planTime = dialog->eTime->time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

void TfScrivlet::sendToTray()
{
    // A hidden window with no tray icon to bring it back would be lost: without a tray host it is minimised.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        windows.hideWindow(windowHandle());
    else
        showMinimized();
}

void TfScrivlet::bringBack()
{
    windows.restoreAndRaise(windowHandle());
}

void TfScrivlet::showBalloon(const QString& title, const QString& text)
{
    TrayIcon1->showMessage(title, text, QSystemTrayIcon::Information);
}

void TfScrivlet::setNotice(const QString& text, int width)
{
    if (forms.fDialog)
        forms.fDialog->setNotice(text, width);
}

bool TfScrivlet::execNotice()
{
    // Already open: it has taken the new text and width, and the tick that opened it still waits there.
    if (!forms.fDialog || forms.fDialog->isVisible())
        return false;
    forms.fDialog->exec();
    return true;
}

void TfScrivlet::localize()
{
    Localize(job->state().language);
}

void TfScrivlet::saveState()
{
    // Silent by design: a failed save leaves the previous files whole, and the next save tries again.
    store->SaveState();
}

void TfScrivlet::clearErrors()
{
    dm.clearErrors();
}

bool TfScrivlet::archiveJob()
{
    const JobState& state = job->state();
    if (!JobArchive::worthKeeping(state.docSelected, state.cnt, dm.cdsErrors->recordCount()))
        return true;
    const QString error = store->archive(quality);
    if (error.isEmpty())
        return true;
    StandardMessage::show(
        state.language == 0
            ? QStringLiteral("Работа не помещена в архив (%1) и остается текущей.").arg(error)
            : QStringLiteral("The job could not be archived (%1); it stays the current job.").arg(error),
        this);
    return false;
}

void TfScrivlet::aJobsExecute()
{
    JobsDialog dialog(GetPath(AppPaths::DataFolder), job->state().language, this);
    // Only a job that is not under way may be replaced.
    dialog.setOpenAllowed(job->state().isComplete);
    connect(&dialog, &JobsDialog::openRequested, this, [this, &dialog](const QString& name) {
        if (openArchivedJob(name))
            dialog.accept();
        else
            dialog.refresh();
    });
    Q_EMIT jobsDialogOpened(&dialog);
    dialog.exec();
}

bool TfScrivlet::openArchivedJob(const QString& name)
{
    if (!job->state().isComplete || !archiveJob())
        return false;
    JobArchive archive(GetPath(AppPaths::DataFolder));
    const QString error = store->openFrom(archive.folderOf(name));
    if (!error.isEmpty()) {
        StandardMessage::show(job->state().language == 0 ? QStringLiteral("Работа в архиве повреждена: %1").arg(error)
                                                         : QStringLiteral("The archived job is damaged: %1").arg(error),
                              this);
        return false;
    }
    viewBand->setText(job->labels().lApplicationName);
    Localize(job->state().language);
    // Current and on disk before it leaves the archive, so a kill in between keeps it twice rather than never.
    saveState();
    store->waitForSaves();
    archive.remove(name);
    return true;
}

void TfScrivlet::captureError()
{
    bringBack();
    ErrorListCommands& commands = errorList->commands();
    if (ErrorEditor* open = commands.fErrorEdit()) {
        open->PasteFromClipboard();
        // The editor stays in front of the window it belongs to.
        open->showModeless();
        return;
    }
    cxPageControl1->setCurrentWidget(cxTabSheet2);
    errorList->Button8Click();
    if (ErrorEditor* opened = commands.fErrorEdit())
        opened->PasteFromClipboard();
}

void TfScrivlet::reportHooksUnavailable()
{
    StandardMessage::show(job->state().language == 0
                              ? QStringLiteral("Нажатия не могут учитываться: библиотека перехвата ввода "
                                               "ScrivletHook не загружена.")
                              : QStringLiteral("Keystrokes cannot be counted: the input hook library ScrivletHook "
                                               "could not be loaded."),
                          this);
}
