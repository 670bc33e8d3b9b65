#pragma once

#include "Forms.h"
#include "JobHost.h"

#include <QWidget>

#include <memory>

class HookLibrary;
class HookMessageFilter;
class JobTracker;
class QAreaSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QTabWidget;
class QTimer;
class QValueAxis;
class Tdm;
class WindowSystem;

// The main window: a thin view over the job tracker, and the host of its dialogs, tray and hooks.
class TfScrivlet : public QWidget, public JobHost
{
    Q_OBJECT

public:
    TfScrivlet(Tdm& dm, WindowSystem& windows, QWidget* parent = nullptr);
    ~TfScrivlet() override;

    void setForms(const Forms& forms);

    JobTracker& tracker() { return *job; }
    QString GetPath(int mode) const;
    void Localize(qint32 lang);

    // JobHost
    bool chooseDocument(QString& title) override;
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
    void captureError() override;
    void reportHooksUnavailable() override;

    QLabel* lApplicationName = nullptr;
    QLabel* lPlanEditCnt = nullptr;
    QLabel* lPlanTime = nullptr;
    QLabel* lTime = nullptr;
    QLabel* lCnt = nullptr;
    QLabel* lSpeed = nullptr;
    QLabel* lCost = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void buildCommonTab(QWidget* page);
    void showLabels();
    void resetChart();
    void appendChartPoint(int x, int y);

    Tdm& dm;
    WindowSystem& windows;
    Forms forms;
    std::unique_ptr<HookLibrary> hooks;
    std::unique_ptr<JobTracker> job;
    std::unique_ptr<HookMessageFilter> hookFilter;
    bool shown = false;
    bool closed = false;

    QTabWidget* cxPageControl1 = nullptr;
    QChartView* Chart1 = nullptr;
    QLineSeries* chartLine = nullptr;
    QAreaSeries* Series1 = nullptr;
    QValueAxis* axisX = nullptr;
    QValueAxis* axisY = nullptr;
};
