#pragma once

#include "Language.h"

#include <QList>
#include <QWidget>

class KeystrokeChartView;
class QLabel;
struct ValueLabels;

// The main window's first tab: the job's figures under their captions, the quality line and the keystroke chart.
class JobFiguresPage : public QWidget
{
    Q_OBJECT

public:
    explicit JobFiguresPage(int pageWidth, QWidget* parent = nullptr);

    // The captions in a language the catalogue has (Russian or English).
    void applyTexts(Language lang);
    // Once a second: what did not change is left alone, so a listening screen reader hears only news.
    void showFigures(const ValueLabels& values, bool documentInFront);
    void showQuality(const QString& line);
    void showChart(const QList<qint32>& series);

private:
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
};
