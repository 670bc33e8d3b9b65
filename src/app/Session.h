#pragma once

#include "Forms.h"
#include "JobHost.h"
#include "QualityScore.h"
#include "QualitySettings.h"
#include "WindowSystem.h"

#include <QObject>

#include <memory>
#include <optional>

class HookLibrary;
class HookMessageFilter;
class JobStore;
class JobTracker;
class JobsDialog;
class QTimer;
class QtTranslations;
class Tdm;
class TfAbout;
class TfComment;
class TfDialog;
class TfEditCnt;
class TfEditTime;
class TfScrivlet;
class TfSelectApplication;

// The program, composed: the error data, the window system, the hooks, the job tracker and its store, the
// dialogs and the main window, wired to one another. main() builds one, and so do the tests.
class Session : public QObject, public JobHost
{
    Q_OBJECT

public:
    // The window system of the platform the program runs on.
    static std::unique_ptr<WindowSystem> platformWindows();

    explicit Session(std::unique_ptr<WindowSystem> windows = platformWindows());
    ~Session() override;

    TfScrivlet& window() { return *mainWindow; }
    JobTracker& tracker() { return *job; }
    JobStore& store() { return *jobStore; }
    Tdm& data() { return *dm; }
    WindowSystem& windowSystem() { return *windows; }
    const Forms& forms() const { return dialogs; }
    // The monitor's once-a-second tick.
    QTimer& tickTimer() { return *Timer1; }

    void Localize(qint32 lang);
    // The quality of the error list against the planned size, by the current settings.
    QualityScore qualityScore() const;
    // The decimal point the figures are shown with.
    static QString decimalPoint();

    // The enable rules applied to the actions; runs whenever the event loop goes idle.
    void ActionManager1Update();
    void aAboutExecute();
    void aReportExecute();
    // The archived jobs: the list, and Open, Delete and Export there.
    void aJobsExecute();
    // Makes an archived job the current one as a stopped job, the current one archived first; false, with a
    // message, when it cannot (the current job is then left as it was).
    bool openArchivedJob(const QString& name);

    // JobHost
    bool chooseDocument(QString& title, quint64& window) override;
    bool enterSize(qint32& planCnt) override;
    bool enterTime(double& planTime) override;
    void sendToTray() override;
    void bringBack() override;
    void showBalloon(const QString& title, const QString& text) override;
    void setNotice(const QString& text, int width) override;
    bool execNotice() override;
    void localize() override;
    void saveState() override;
    void clearErrors() override;
    bool archiveJob() override;
    void captureError() override;
    void reportHooksUnavailable() override;

Q_SIGNALS:
    // The texts of a language were applied (0 or 1); later views add their own captions here.
    void localized(qint32 lang);
    // The Jobs list is about to be shown modally; tests act on it here.
    void jobsDialogOpened(JobsDialog* dialog);

private:
    void wireActions();
    void wireStore();
    void FormCreate();
    void FormShow();
    void FormClose();
    void showFigures();
    // The quality line follows the list, the size and the language; changes are gathered into one refresh.
    void scheduleQuality();
    void showQuality();

    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfAbout> fAbout;
    std::unique_ptr<TfSelectApplication> fSelectApplication;
    std::unique_ptr<TfEditCnt> fEditCnt;
    std::unique_ptr<TfEditTime> fEditTime;
    std::unique_ptr<TfComment> fComment;
    std::unique_ptr<TfDialog> fDialog;
    Forms dialogs;
    std::unique_ptr<TfScrivlet> mainWindow;
    std::unique_ptr<HookLibrary> hooks;
    std::unique_ptr<JobTracker> job;
    std::unique_ptr<JobStore> jobStore;
    std::unique_ptr<HookMessageFilter> hookFilter;
    QtTranslations* qtTexts = nullptr;
    QTimer* Timer1 = nullptr;
    // Saves again a while after a failed one, so a freed disk gets the work without another change.
    QTimer* saveRetry = nullptr;
    // How errors weigh and what passes, read from settings.ini with the language.
    QualitySettings quality;
    bool qualityPending = false;
    qint32 qualitySize = -1;
    qint32 qualityLanguage = -1;
    // The language whose captions the window shows; none while it shows its design texts.
    std::optional<qint32> captionLanguage;
};
