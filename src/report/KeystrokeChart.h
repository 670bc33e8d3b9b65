#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

// The per-minute keystroke chart as the main window and the report both draw it: one area over the worked
// minutes, X the point's position in the list from 0, Y the keystrokes of that minute, both axes from 0 at
// round steps, with the chart's title and the titles of its axes. Draws onto any painter, so the report's
// picture stays vector.
class KeystrokeChart
{
public:
    struct Texts
    {
        QString title;
        QString leftAxis;
        QString bottomAxis;

        bool operator==(const Texts&) const = default;
    };

    // One axis from 0 to maximum, a label at every step.
    struct Axis
    {
        qreal step = 1;
        qreal maximum = 1;

        QStringList labels() const;
    };

    KeystrokeChart();

    void setSeries(const QList<qint32>& perMinute);
    const QList<qint32>& series() const { return values; }
    void setTexts(const Texts& texts);
    const Texts& texts() const { return chartTexts; }
    void setFont(const QFont& font) { textFont = font; }
    void setBackground(const QColor& color) { background = color; }

    // The steps follow the series alone, so every size of the chart numbers its axes alike.
    const Axis& minutes() const { return minuteAxis; }
    const Axis& keystrokes() const { return keystrokeAxis; }

    void paint(QPainter& painter, const QRectF& rect) const;

    // The smallest of 1, 2, 5, 10, 20, 50 ... that keeps a span within the given number of steps.
    static qreal niceStep(qreal span, int maxSteps);

private:
    QList<qint32> values;
    Texts chartTexts;
    QFont textFont;
    QColor background = Qt::white;
    Axis minuteAxis;
    Axis keystrokeAxis;
};
