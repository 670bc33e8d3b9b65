#pragma once

#include "KeystrokeChart.h"

#include <QList>
#include <QPicture>

// The keystroke chart as a vector picture for the report, in report units (688 x 159 for the report's frame).
class ReportChart
{
public:
    static constexpr int width = 688;
    static constexpr int height = 159;

    static QPicture picture(const QList<qint32>& perMinute, const KeystrokeChart::Texts& texts = {});
};
