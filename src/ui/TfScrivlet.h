#pragma once

#include "Forms.h"
#include "JobHost.h"
#include "QualityScore.h"
#include "QualitySettings.h"

#include <QWidget>

#include <memory>

class ErrorListPage;
class HookLibrary;
class HookMessageFilter;
class JobsDialog;
class JobStore;
class JobTracker;
class KeystrokeChartView;
class NavBar;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QTableView;
class QTimer;
class StoreStatusLine;
class QtTranslations;
class Tdm;
class WindowSystem;

// The main window: a thin view over the job tracker, and the host of its dialogs, tray and hooks.
class TfScrivlet : public QWidget, public JobHost
{
    Q_OBJECT

public:
    static constexpr int clientWidth = 1137;
    static constexpr int clientHeight = 644;

    TfScrivlet(Tdm& dm, WindowSystem& windows, QWidget* parent = nullptr);
    ~TfScrivlet() override;

    void setForms(const Forms& forms);

    JobTracker& tracker() { return *job; }
    QString GetPath(int mode) const;
    void Localize(qint32 lang);
    // The quality of the error list against the planned size, by the current settings.
    QualityScore qualityScore() const;
    // The decimal point the figures are shown with.
    static QString decimalPoint();

    // The enable rules applied to the actions; runs whenever the event loop goes idle.
    void ActionManager1Update();
    // Minimising sends the window to the tray.
    void ApplicationEvents1Minimize();
    // The tray icon's double click: brings the window back. On a StatusNotifier host the host's
    // activation of the item stands for it, since such a host reports no double click.
    void TrayIcon1DblClick();
    void TrayIcon1Activated(int reason);
    void aAboutExecute();
    void aReportExecute();
    // The archived jobs: the list, and Open, Delete and Export there.
    void aJobsExecute();
    // Makes an archived job the current one as a stopped job, the current one archived first; false, with a
    // message, when it cannot (the current job is then left as it was).
    bool openArchivedJob(const QString& name);
    void aCloseExecute();
    void Button2Click();
    void Button3Click();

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

    // Actions, in the order they are declared.
    QAction* aClose = nullptr;
    QAction* aSelectDocument = nullptr;
    QAction* aEnterSize = nullptr;
    QAction* aEnterTime = nullptr;
    QAction* aStart = nullptr;
    QAction* aPause = nullptr;
    QAction* aStop = nullptr;
    QAction* aReport = nullptr;
    QAction* aAbout = nullptr;
    QAction* aJobs = nullptr;

    NavBar* dxNavBar1 = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QWidget* cxTabSheet1 = nullptr;
    QWidget* cxTabSheet2 = nullptr;
    QPushButton* Button3 = nullptr; // ENG
    QPushButton* Button2 = nullptr; // RUS

    // Tab "Common".
    QLabel* cApplicationName = nullptr;
    QLabel* cPlanVolume = nullptr;
    QLabel* cPlanTime = nullptr;
    QLabel* cTime = nullptr;
    QLabel* cCnt = nullptr;
    QLabel* cCost = nullptr;
    QLabel* cSpeed = nullptr;
    QLabel* lApplicationName = nullptr;
    QLabel* lPlanEditCnt = nullptr;
    QLabel* lPlanTime = nullptr;
    QLabel* lTime = nullptr;
    QLabel* lCnt = nullptr;
    QLabel* lSpeed = nullptr;
    QLabel* lCost = nullptr;
    // The quality of the list against the planned size, one line under the figures.
    QLabel* lQuality = nullptr;
    KeystrokeChartView* Chart1 = nullptr;

    // Tab "List of errors": the page, and its parts by their names.
    ErrorListPage* errorList = nullptr;
    QTableView* cxGrid1 = nullptr;
    // The header of the grid view's one band: the document's title.
    QLabel* viewBand = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button8 = nullptr; // add
    QPushButton* Button7 = nullptr; // edit
    QPushButton* Button6 = nullptr; // delete
    QPushButton* Button9 = nullptr; // export

    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The tray menu's start entry: follows aStart but keeps the stop icon of its own.
    QAction* N6 = nullptr;
    QTimer* Timer1 = nullptr;
    // A failed save, or a damaged file moved aside at start; hidden otherwise.
    StoreStatusLine* lStoreStatus = nullptr;

Q_SIGNALS:
    // The texts of a language were applied (0 or 1); later views add their own captions here.
    void localized(qint32 lang);
    // The Jobs list is about to be shown modally; tests act on it here.
    void jobsDialogOpened(JobsDialog* dialog);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void createActions();
    void buildNavBar();
    void buildCommonTab();
    void buildErrorsTab();
    void buildTray();
    void applyTexts(qint32 lang);
    void showLabels();
    // The quality line follows the list, the size and the language; changes are gathered into one refresh.
    void scheduleQuality();
    void showQuality();
    void resetChart();
    void appendChartPoint(int x, int y);
    void buildStoreStatus();

    Tdm& dm;
    WindowSystem& windows;
    Forms forms;
    std::unique_ptr<HookLibrary> hooks;
    std::unique_ptr<JobTracker> job;
    std::unique_ptr<JobStore> store;
    std::unique_ptr<HookMessageFilter> hookFilter;
    QtTranslations* qtTexts = nullptr;
    // Decided once, when the tray icon is made, as Qt decides which tray to use.
    bool trayIsStatusNotifier = false;
    bool shown = false;
    bool closed = false;
    // How errors weigh and what passes, read from settings.ini with the language.
    QualitySettings quality;
    bool qualityPending = false;
    qint32 qualitySize = -1;
    qint32 qualityLanguage = -1;

    // Saves again a while after a failed one, so a freed disk gets the work without another change.
    QTimer* saveRetry = nullptr;
};
