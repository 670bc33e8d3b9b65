#pragma once

#include <QString>

// The figures as the texts of the main window's value labels; the report reads them back as they stand.
struct ValueLabels
{
    QString lApplicationName;
    QString lPlanEditCnt = QStringLiteral("-");
    QString lPlanTime = QStringLiteral("-");
    QString lTime = QStringLiteral("-");
    QString lCnt = QStringLiteral("-");
    QString lSpeed = QStringLiteral("-");
    QString lCost = QStringLiteral("-");
};
