#pragma once

#include "Language.h"
#include "MainActions.h"

#include <QList>
#include <QWidget>

#include <functional>

class ErrorListPage;
class JobFiguresPage;
class NavBar;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class StoreStatusLine;
class Tdm;
class WindowSystem;
struct ValueLabels;

// The main window: the command bar, the figures and the chart, the error list and the tray icon. It shows what
// it is handed and reports what the reviewer does; the program around it decides what follows.
class TfScrivlet : public QWidget
{
    Q_OBJECT

public:
    static constexpr int clientWidth = 1137;
    static constexpr int clientHeight = 644;

    // language: the job's current language, for the messages of the error list.
    TfScrivlet(Tdm& dm, WindowSystem& windows, std::function<Language()> language, QWidget* parent = nullptr);
    ~TfScrivlet() override;

    const MainActions& actions() const { return commands; }
    ErrorListPage& errorList() { return *errorPage; }
    StoreStatusLine& storeStatus() { return *lStoreStatus; }
    QSystemTrayIcon& trayIcon() { return *TrayIcon1; }

    // The captions of the window in a language the catalogue has (Russian or English).
    void applyTexts(Language lang, bool continuing);
    // Once a second: what did not change is left alone, so a listening screen reader hears only news.
    void showFigures(const ValueLabels& values, bool documentInFront);
    void showQuality(const QString& line);
    void showChart(const QList<qint32>& series);

    // Hides the window and its taskbar entry; the tray icon stays.
    void sendToTray();
    // Restores the window and brings it to the front.
    void bringBack();
    void showBalloon(const QString& title, const QString& text);
    // The clipboard into the open error editor, or into a new one on the list's page.
    void captureError();

    // Minimising sends the window to the tray.
    void ApplicationEvents1Minimize();
    // The tray icon's double click: brings the window back. On a StatusNotifier host the host's
    // activation of the item stands for it, since such a host reports no double click.
    void TrayIcon1DblClick();
    void TrayIcon1Activated(int reason);

Q_SIGNALS:
    // The window is about to show for the first time: the job is loaded now.
    void firstShown();
    // The window closes for good: the job is saved now, before the program ends.
    void closing();
    // RUS or ENG was pressed.
    void languageChosen(Language lang);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createActions();
    void buildNavBar();
    void buildErrorsTab(Tdm& dm);
    void buildTray();

    WindowSystem& windows;
    std::function<Language()> language;
    MainActions commands;
    NavBar* dxNavBar1 = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QWidget* cxTabSheet1 = nullptr;
    QWidget* cxTabSheet2 = nullptr;
    QPushButton* Button3 = nullptr; // ENG
    QPushButton* Button2 = nullptr; // RUS

    JobFiguresPage* figuresPage = nullptr;

    // Tab "List of errors".
    ErrorListPage* errorPage = nullptr;

    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The tray menu's start entry: follows aStart but keeps the stop icon of its own.
    QAction* N6 = nullptr;
    // A failed save, or a damaged file moved aside at start; hidden otherwise.
    StoreStatusLine* lStoreStatus = nullptr;
    // Decided once, when the tray icon is made, as Qt decides which tray to use.
    bool trayIsStatusNotifier = false;
    bool shown = false;
    bool closed = false;
};
