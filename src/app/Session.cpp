#include "Session.h"

#include "AnsiCodePage.h"
#include "AppPaths.h"
#include "Clock.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "HookLibrary.h"
#include "HookMessageFilter.h"
#include "JobArchive.h"
#include "JobStore.h"
#include "JobTracker.h"
#include "LanguageCatalogue.h"
#include "LanguageSettings.h"
#include "MemTable.h"
#include "QtTranslations.h"
#include "ReportCommand.h"
#include "SaveWriter.h"
#include "StoreStatusLine.h"
#include "SystemTexts.h"
#include "Tdm.h"
#include "TfScrivlet.h"
#include "dialogs/JobsDialog.h"
#include "dialogs/StandardMessage.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#ifdef Q_OS_WIN
#include "win32/Win32WindowSystem.h"
#else
#include "x11/X11WindowSystem.h"
#endif

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QLocale>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimeEdit>
#include <QTimer>

#include <utility>

std::unique_ptr<WindowSystem> Session::platformWindows()
{
#ifdef Q_OS_WIN
    return std::make_unique<Win32WindowSystem>();
#else
    return std::make_unique<X11WindowSystem>();
#endif
}

Session::Session(std::unique_ptr<WindowSystem> windowSystem)
    : windows(std::move(windowSystem))
    , dm(std::make_unique<Tdm>())
{
    mainWindow = std::make_unique<TfScrivlet>(*dm, *windows, [this] { return job->state().language; });
    fAbout = std::make_unique<TfAbout>();
    fSelectApplication = std::make_unique<TfSelectApplication>();
    fEditCnt = std::make_unique<TfEditCnt>();
    fEditTime = std::make_unique<TfEditTime>();
    fComment = std::make_unique<TfComment>();
    fDialog = std::make_unique<TfDialog>();
    dialogs = {fAbout.get(), fSelectApplication.get(), fEditCnt.get(), fEditTime.get(), fComment.get(), fDialog.get()};
    fSelectApplication->setWindowSystem(windows.get());
    fAbout->setLanguageSource([this] { return job->state().language; });

    qtTexts = new QtTranslations(this);
    // The hook library's messages are addressed to the main window.
    hooks = std::make_unique<HookLibrary>(mainWindow->winId());
    job = std::make_unique<JobTracker>(*this, *hooks, *windows);
    jobStore = std::make_unique<JobStore>(*job, *dm, AnsiCodePage::system());

    wireActions();
    wireStore();
    connect(job.get(), &JobTracker::labelsChanged, this, &Session::showFigures);
    const auto showChart = [this] { mainWindow->showChart(job->series()); };
    connect(job.get(), &JobTracker::seriesReset, mainWindow.get(), showChart);
    connect(job.get(), &JobTracker::pointAppended, mainWindow.get(), showChart);
    connect(job.get(), &JobTracker::trayHintChanged, &mainWindow->trayIcon(), &QSystemTrayIcon::setToolTip);
    connect(dm->cdsErrors, &MemTable::reset, this, &Session::scheduleQuality);
    connect(dm->cdsErrors, &MemTable::inserted, this, &Session::scheduleQuality);
    connect(dm->cdsErrors, &MemTable::removed, this, &Session::scheduleQuality);
    connect(dm->cdsErrors, &MemTable::changed, this, &Session::scheduleQuality);
    mainWindow->errorList().qualityTable = [this] {
        return qualityScore().table(job->state().language, decimalPoint());
    };

    hookFilter = std::make_unique<HookMessageFilter>(mainWindow->winId(), *job);
    QCoreApplication::instance()->installNativeEventFilter(hookFilter.get());

    // The update pass of the action list: every time the event loop is about to wait.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Session::ActionManager1Update);

    FormCreate();

    // The first tick is handled once the message loop runs, after the first showing.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Queued: a tick waiting in a notice's nested loop must not hold back the ticks that follow, and a
    // timer does not fire again while its own handler is still running.
    connect(Timer1, &QTimer::timeout, job.get(), &JobTracker::Timer1Timer, Qt::QueuedConnection);
    Timer1->start();
}

Session::~Session()
{
    // No hook outlives the main window.
    QCoreApplication::instance()->removeNativeEventFilter(hookFilter.get());
    hooks->StopHooks();
    mainWindow.reset();
}

void Session::wireActions()
{
    const MainActions& actions = mainWindow->actions();
    connect(actions.aSelectDocument, &QAction::triggered, job.get(), &JobTracker::aSelectDocumentExecute);
    connect(actions.aEnterSize, &QAction::triggered, job.get(), &JobTracker::aEnterSizeExecute);
    connect(actions.aEnterTime, &QAction::triggered, job.get(), &JobTracker::aEnterTimeExecute);
    connect(actions.aStart, &QAction::triggered, job.get(), &JobTracker::aStartExecute);
    connect(actions.aPause, &QAction::triggered, job.get(), &JobTracker::aPauseExecute);
    connect(actions.aStop, &QAction::triggered, job.get(), &JobTracker::aStopExecute);
    connect(actions.aAbout, &QAction::triggered, this, &Session::aAboutExecute);
    connect(actions.aReport, &QAction::triggered, this, &Session::aReportExecute);
    connect(actions.aJobs, &QAction::triggered, this, &Session::aJobsExecute);
    connect(mainWindow.get(), &TfScrivlet::languageChosen, this, &Session::Localize);
    connect(mainWindow.get(), &TfScrivlet::firstShown, this, &Session::FormShow);
    connect(mainWindow.get(), &TfScrivlet::closing, this, [this] {
        // A tick waiting on a notice must not go on once the job is saved for good.
        Timer1->stop();
        job->close();
        FormClose();
    });
}

void Session::wireStore()
{
    saveRetry = new QTimer(this);
    saveRetry->setSingleShot(true);
    saveRetry->setInterval(30000);
    connect(saveRetry, &QTimer::timeout, this, &Session::saveState);
    // Saves are written by a thread of their own; the result comes back here.
    jobStore->setBackground(true);
    connect(
        &jobStore->writer(), &SaveWriter::finished, mainWindow.get(),
        [this](const QString& error) {
            mainWindow->storeStatus().saveFinished(error);
            if (error.isEmpty())
                saveRetry->stop();
            else if (!saveRetry->isActive())
                saveRetry->start();
        },
        Qt::QueuedConnection);
    // A change of the list is saved at once, whether or not the clock runs.
    connect(&mainWindow->errorList().commands(), &ErrorListCommands::listChanged, this, &Session::saveState);
}

void Session::FormCreate()
{
    JobState& state = job->state();
    state.isContinue = false;
    state.inSaveState = false;
    state.docSelected = false;
    job->figures().documentTitle.clear();
    job->InitFlags();
    dm->createTables();
}

void Session::FormShow()
{
    const QString programFolder = AppPaths::GetPath(AppPaths::ProgramFolder);
    job->state().language = LanguageSettings::read(programFolder);
    quality = QualitySettings::read(QualitySettings::folder());
    qualitySize = -1;
    // The error list and the job; a job that loads brings its own language.
    jobStore->LoadState();
    mainWindow->storeStatus().setAside(jobStore->setAside());
    Localize(job->state().language);
    job->UpdateInfo(true);
}

void Session::FormClose()
{
    saveState();
    // The last write is on disk before the program goes on to end.
    jobStore->waitForSaves();
    LanguageSettings::write(AppPaths::GetPath(AppPaths::ProgramFolder), job->state().language);
}

void Session::Localize(Language lang)
{
    job->state().language = lang;
    // Qt's own dialogs are run-time texts: Russian for Russian, English for any other value.
    qtTexts->apply(lang);
    mainWindow->storeStatus().applyTexts(lang);
    if (LanguageCatalogue::applies(lang)) {
        captionLanguage = lang;
        mainWindow->applyTexts(lang, job->state().isContinue);
        fEditCnt->applyTexts(lang);
        fEditTime->applyTexts(lang);
        fAbout->applyTexts(lang);
        fDialog->applyTexts(lang);
        fComment->applyTexts(lang);
        fSelectApplication->applyTexts(lang);
        Q_EMIT localized(lang);
    }
    job->UpdateInfo(true);
}

void Session::showFigures()
{
    mainWindow->showFigures(job->labels(), job->documentInFront());
    if (job->state().planCnt != qualitySize || job->state().language != qualityLanguage)
        showQuality();
}

void Session::scheduleQuality()
{
    if (std::exchange(qualityPending, true))
        return;
    QMetaObject::invokeMethod(this, &Session::showQuality, Qt::QueuedConnection);
}

void Session::showQuality()
{
    qualityPending = false;
    qualitySize = job->state().planCnt;
    qualityLanguage = job->state().language;
    mainWindow->showQuality(qualityScore().line(*qualityLanguage, decimalPoint()));
}

QualityScore Session::qualityScore() const
{
    return QualityScore::of(Tdm::records(*dm->cdsErrors), job->state().planCnt, quality);
}

QString Session::decimalPoint()
{
    return QLocale::system().decimalPoint();
}

void Session::ActionManager1Update()
{
    const MainActions& actions = mainWindow->actions();
    const ActionStates states = job->ActionManager1Update(actions.aSelectDocument->isEnabled());
    actions.aSelectDocument->setEnabled(states.selectDocument);
    actions.aEnterSize->setEnabled(states.enterSize);
    actions.aEnterTime->setEnabled(states.enterTime);
    actions.aStart->setEnabled(states.start);
    actions.aPause->setEnabled(states.pause);
    actions.aStop->setEnabled(states.stop);
    actions.aReport->setEnabled(states.report);
    actions.aAbout->setEnabled(true);
    actions.aClose->setEnabled(true);
}

void Session::aAboutExecute()
{
    fAbout->exec();
}

void Session::aReportExecute()
{
    ReportCommand::execute(*job, *dm, *fComment, qualityScore(), captionLanguage, mainWindow.get());
}

void Session::aJobsExecute()
{
    JobsDialog dialog(AppPaths::GetPath(AppPaths::DataFolder), job->state().language, mainWindow.get());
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

bool Session::openArchivedJob(const QString& name)
{
    if (!job->state().isComplete || !archiveJob())
        return false;
    JobArchive archive(AppPaths::GetPath(AppPaths::DataFolder));
    const QString error = jobStore->openFrom(archive.folderOf(name));
    if (!error.isEmpty()) {
        StandardMessage::show(SystemTexts::of(job->state().language).archivedJobDamaged.arg(error), mainWindow.get());
        return false;
    }
    showFigures();
    Localize(job->state().language);
    // Current and on disk before it leaves the archive, so a kill in between keeps it twice rather than never.
    saveState();
    jobStore->waitForSaves();
    archive.remove(name);
    return true;
}

bool Session::chooseDocument(QString& title, quint64& window)
{
    fSelectApplication->hide();
    if (fSelectApplication->exec() != ModalForm::mrOk || !fSelectApplication->cxListBox1->currentItem())
        return false;
    title = fSelectApplication->cxListBox1->currentItem()->text();
    window = fSelectApplication->cxListBox1->currentItem()->data(TfSelectApplication::windowRole).toULongLong();
    return true;
}

bool Session::enterSize(qint32& planCnt)
{
    fEditCnt->hide();
    fEditCnt->eCnt->setValue(planCnt);
    if (fEditCnt->exec() != ModalForm::mrOk)
        return false;
    planCnt = fEditCnt->eCnt->value();
    return true;
}

bool Session::enterTime(double& planTime)
{
    fEditTime->hide();
    fEditTime->eTime->setTime(Clock::fromOleDate(planTime).time());
    if (fEditTime->exec() != ModalForm::mrOk)
        return false;
    planTime = fEditTime->eTime->time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

void Session::sendToTray()
{
    mainWindow->sendToTray();
}

void Session::bringBack()
{
    mainWindow->bringBack();
}

void Session::showBalloon(const QString& title, const QString& text)
{
    mainWindow->showBalloon(title, text);
}

void Session::setNotice(const QString& text, int width)
{
    fDialog->setNotice(text, width);
}

bool Session::execNotice()
{
    // Already open: it has taken the new text and width, and the tick that opened it still waits there.
    if (fDialog->isVisible())
        return false;
    fDialog->exec();
    return true;
}

void Session::localize()
{
    Localize(job->state().language);
}

void Session::saveState()
{
    // Silent by design: a failed save leaves the previous files whole, and the next save tries again.
    jobStore->SaveState();
}

void Session::clearErrors()
{
    dm->clearErrors();
}

bool Session::archiveJob()
{
    const JobState& state = job->state();
    if (!JobArchive::worthKeeping(state.docSelected, state.cnt, dm->cdsErrors->recordCount()))
        return true;
    const QString error = jobStore->archive(quality);
    if (error.isEmpty())
        return true;
    StandardMessage::show(SystemTexts::of(state.language).archiveFailed.arg(error), mainWindow.get());
    return false;
}

void Session::captureError()
{
    mainWindow->captureError();
}

void Session::reportHooksUnavailable()
{
    StandardMessage::show(SystemTexts::of(job->state().language).hooksUnavailable, mainWindow.get());
}
