#pragma once

#include <QList>
#include <QPicture>
#include <QString>

// The keystroke chart as a vector picture for the report: one point per worked minute, drawn as an area
// over a time axis, in report units (688 x 159 for the report's frame).
class ReportChart
{
public:
    static constexpr int width = 688;
    static constexpr int height = 159;

    static QPicture picture(const QList<qint32>& perMinute, const QString& title = QString());
};
