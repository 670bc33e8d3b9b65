/*
 * Draws the per-minute keystroke series as a filled area with an outline over a grid, with
 * labelled axes and optional titles. setSeries works out each axis's step and maximum from the
 * data alone, and paint reads them to place the grid, the labels and every point, so setSeries
 * must run before paint; the constructor calls it with an empty list so a new chart already has
 * axes. paint sizes the plot from the font's line height and the label widths, then draws
 * background, title, grid, area, outline, axes, labels and axis titles in that order, each over
 * the ones before.
 */
#include "KeystrokeChart.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor titleColor(0x15, 0x42, 0x8b);
const QColor areaColor(0xc0, 0xc0, 0xc0);
const QColor outlineColor(68, 102, 163);
const QColor gridColor(0xdc, 0xdc, 0xdc);
const QColor axisColor(0x80, 0x80, 0x80);
// Between a label and what it labels.
constexpr qreal gap = 3;
} // namespace

QStringList KeystrokeChart::Axis::labels() const
{
    QStringList labels;
    // The maximum is a whole multiple of the step, so the rounded quotient is the label count less
    // one: step 2 and maximum 10 give labels 0, 2, ... 10.
    const qint64 count = std::llround(maximum / step);
    for (qint64 i = 0; i <= count; ++i)
        labels.append(QString::number(std::llround(step * static_cast<qreal>(i))));
    return labels;
}

KeystrokeChart::KeystrokeChart()
{
    textFont.setPixelSize(11);
    setSeries({});
}

qreal KeystrokeChart::niceStep(qreal span, int maxSteps)
{
    // Tries 1, 2, 5, 10, 20, 50 ... in turn and returns the first whose maxSteps steps reach the
    // span; e.g. span 37 in 4 steps: 4, 8 and 20 fall short, and 40 covers it, so 10.
    for (qreal base = 1;; base *= 10) {
        for (int factor : {1, 2, 5}) {
            if (base * factor * maxSteps >= span)
                return base * factor;
        }
    }
}

void KeystrokeChart::setSeries(const QList<qint32>& perMinute)
{
    values = perMinute;
    // Whole minutes and whole keystrokes: steps of at least 1, widened so the labels never crowd.
    const qreal right = std::max<qreal>(1, static_cast<qreal>(values.size() - 1));
    minuteAxis.step = niceStep(right, 10);
    minuteAxis.maximum = std::ceil(right / minuteAxis.step) * minuteAxis.step;
    // Starting at 1 gives an empty or all-zero series an axis of non-zero length, so yAt never
    // divides by zero.
    qint32 peak = 1;
    for (qint32 value : values)
        peak = std::max(peak, value);
    keystrokeAxis.step = niceStep(peak, 4);
    // Rounding up to a step ends the axis on a label: a peak of 37 with step 10 gives 40.
    keystrokeAxis.maximum = std::ceil(peak / keystrokeAxis.step) * keystrokeAxis.step;
}

void KeystrokeChart::setTexts(const Texts& texts)
{
    chartTexts = texts;
}

void KeystrokeChart::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRect(rect);
    painter.setFont(textFont);

    // Metrics for the painter's own device, so sizes match a picture as well as a screen.
    const QFontMetricsF metrics(textFont, painter.device());
    const qreal line = metrics.height();
    const QStringList xLabels = minuteAxis.labels();
    const QStringList yLabels = keystrokeAxis.labels();
    qreal yLabelWidth = 0;
    for (const QString& label : yLabels)
        yLabelWidth = std::max(yLabelWidth, metrics.horizontalAdvance(label));
    const qreal titleHeight = chartTexts.title.isEmpty() ? 0 : line + gap;
    const qreal leftTitleWidth = chartTexts.leftAxis.isEmpty() ? 0 : line + gap;
    const qreal bottomTitleHeight = chartTexts.bottomAxis.isEmpty() ? 0 : line;
    // Half a line above the top label and half the last minute's label right of the axis, so no label is cut.
    QRectF plot;
    plot.setLeft(rect.left() + 2 + leftTitleWidth + yLabelWidth + gap);
    plot.setTop(rect.top() + titleHeight + line / 2);
    // The right margin leaves room for half of the last X label, which is centred on the axis end,
    // and never less than 6 units.
    plot.setRight(rect.right() - std::max<qreal>(6, metrics.horizontalAdvance(xLabels.last()) / 2 + 1));
    plot.setBottom(rect.bottom() - 1 - bottomTitleHeight - line - gap);
    // A rect too small for the labels gets only its background.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const auto xAt = [&](qreal minute) {
        return plot.left() + plot.width() * minute / minuteAxis.maximum;
    };
    const auto yAt = [&](qreal keystrokes) {
        // Negative values are drawn at 0.
        return plot.bottom() - plot.height() * std::max<qreal>(0, keystrokes) / keystrokeAxis.maximum;
    };

    if (!chartTexts.title.isEmpty()) {
        painter.setPen(titleColor);
        painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
                         chartTexts.title);
    }

    // Grid lines sit at the same step multiples as the labels, so each label lies on a line.
    painter.setPen(QPen(gridColor, 1));
    for (qsizetype i = 0; i < yLabels.size(); ++i) {
        const qreal y = yAt(keystrokeAxis.step * static_cast<qreal>(i));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    for (qsizetype i = 0; i < xLabels.size(); ++i) {
        const qreal x = xAt(minuteAxis.step * static_cast<qreal>(i));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    if (!values.isEmpty()) {
        QPolygonF line;
        line.reserve(values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            line.append(QPointF(xAt(static_cast<qreal>(i)), yAt(values.at(i))));
        painter.setPen(Qt::NoPen);
        painter.setBrush(areaColor);
        if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster) {
            // On screen, one polygon of a long job's steep edges costs the raster engine tens of milliseconds;
            // one quad per minute without antialiasing costs a small part of it and leaves no seams. The
            // outline covers their top edges.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (qsizetype i = 0; i + 1 < line.size(); ++i) {
                const QPointF quad[] = {QPointF(line.at(i).x(), plot.bottom()), line.at(i), line.at(i + 1),
                                        QPointF(line.at(i + 1).x(), plot.bottom())};
                // Each quad runs from the axis up to two neighbouring points and back down; a
                // series of one value draws no quad.
                painter.drawConvexPolygon(quad, 4);
            }
            painter.restore();
        } else {
            // Vector output keeps one polygon, which viewers fill without seams.
            QPolygonF area = line;
            // Closing the line down to the axis at both ends turns it into an area.
            area.prepend(QPointF(line.first().x(), plot.bottom()));
            area.append(QPointF(line.last().x(), plot.bottom()));
            painter.drawPolygon(area);
        }
        QPen outline(outlineColor, 1);
        // A cosmetic pen stays one device pixel wide whatever the painter's transform.
        outline.setCosmetic(true);
        painter.setPen(outline);
        painter.drawPolyline(line);
    }

    // The axes come after the area, so the fill does not cover them.
    painter.setPen(QPen(axisColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < yLabels.size(); ++i) {
        const qreal y = yAt(keystrokeAxis.step * static_cast<qreal>(i));
        // Y labels are right-aligned in the column that yLabelWidth reserves and centred on their
        // grid line.
        painter.drawText(QRectF(plot.left() - gap - yLabelWidth, y - line / 2, yLabelWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter, yLabels.at(i));
    }
    for (qsizetype i = 0; i < xLabels.size(); ++i) {
        const qreal x = xAt(minuteAxis.step * static_cast<qreal>(i));
        // Each X label gets a box 2 units wider than its text, centred on its grid line.
        const qreal width = metrics.horizontalAdvance(xLabels.at(i)) + 2;
        painter.drawText(QRectF(x - width / 2, plot.bottom() + gap, width, line), Qt::AlignHCenter | Qt::AlignTop,
                         xLabels.at(i));
    }
    if (!chartTexts.leftAxis.isEmpty()) {
        painter.save();
        // Rotated by -90 degrees about the plot's vertical centre, the text box runs upward along
        // the left edge, centred on the plot's height.
        painter.translate(rect.left() + 2, plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignHCenter | Qt::AlignTop,
                         chartTexts.leftAxis);
        painter.restore();
    }
    if (!chartTexts.bottomAxis.isEmpty()) {
        painter.drawText(QRectF(plot.left(), rect.bottom() - bottomTitleHeight, plot.width(), line),
                         Qt::AlignHCenter | Qt::AlignTop, chartTexts.bottomAxis);
    }
    painter.restore();
}
