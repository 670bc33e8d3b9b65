#pragma once

#include <QString>

// The texts of the main window's value labels, as FigureTexts writes them.
struct ValueLabels
{
    QString lApplicationName;
    QString lPlanEditCnt;
    QString lPlanTime;
    QString lTime;
    QString lCnt;
    QString lSpeed;
    QString lCost;
};
