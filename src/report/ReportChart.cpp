#include "ReportChart.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

QPicture ReportChart::picture(const QList<qint32>& perMinute, const QString& title)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, width, height);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    painter.setFont(font);
    const qreal top = title.isEmpty() ? 8 : 20;
    const QRectF plot(40, top, width - 50, height - top - 20);
    if (!title.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 2, width, 16), Qt::AlignHCenter | Qt::AlignVCenter, title);
    }

    qint32 peak = 0;
    for (qint32 value : perMinute)
        peak = std::max(peak, value);
    // Four gridlines at a round step (1, 2 or 5 times a power of ten), so the axis reads in whole numbers.
    qint64 step = 1; // wide enough for any 32-bit value, even from a damaged file
    for (qint64 magnitude = 1; 4 * step < peak; magnitude *= 10) {
        for (qint64 factor : {1, 2, 5}) {
            step = factor * magnitude;
            if (4 * step >= peak)
                break;
        }
    }
    const qint64 ceiling = 4 * step;

    painter.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.5));
    for (int tick = 0; tick <= 4; ++tick) {
        const qreal y = plot.bottom() - plot.height() * tick / 4;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 6, plot.left() - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(step * tick));
        painter.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.5));
    }

    const qsizetype count = perMinute.size();
    const qreal xStep = count > 1 ? plot.width() / qreal(count - 1) : plot.width();
    if (count > 0) {
        QPainterPath area(QPointF(plot.left(), plot.bottom()));
        for (qsizetype i = 0; i < count; ++i) {
            const qreal x = plot.left() + (count > 1 ? xStep * qreal(i) : 0);
            area.lineTo(x, plot.bottom() - plot.height() * std::max(0, perMinute[i]) / ceiling);
        }
        if (count == 1)
            area.lineTo(plot.right(), area.currentPosition().y());
        area.lineTo(area.currentPosition().x(), plot.bottom());
        area.closeSubpath();
        painter.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1));
        painter.setBrush(QColor(0x5b, 0x9b, 0xd5, 0xb0));
        painter.drawPath(area);
    }

    // Axes and minute labels: about ten of them, whatever the length of the job.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    const qsizetype every = std::max<qsizetype>(1, (count + 9) / 10);
    for (qsizetype i = 0; i < count; i += every) {
        const qreal x = plot.left() + (count > 1 ? xStep * qreal(i) : 0);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        painter.drawText(QRectF(x - 20, plot.bottom() + 4, 40, 12), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(i + 1));
    }
    painter.end();
    // The picture's extent is the whole chart, so it fits its frame as a whole.
    picture.setBoundingRect(QRect(0, 0, width, height));
    return picture;
}
