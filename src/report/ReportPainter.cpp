/*
 * Draws one laid-out page through a QPainter. It scales so that one painter unit is one 96-dpi
 * pixel and moves the requested page point to the origin. Each picture item is then fitted into
 * its frame on white, while text items get their lines drawn at their baselines followed by an
 * optional frame. The painter's state is saved and restored, so the caller's transform and hints
 * come back unchanged.
 */
#include "ReportPainter.h"

#include "ReportLayout.h"

#include <QPainter>

void ReportPainter::paint(QPainter& painter, const ReportPage& page, qreal unitsPerMm, QPointF originMm)
{
    constexpr qreal ppm = ReportLayout::pixelsPerMm;
    const auto px = [](QPointF mm) {
        return mm * ppm;
    };
    const auto pxRect = [](const QRectF& mm) {
        return QRectF(mm.topLeft() * ppm, mm.size() * ppm);
    };

    painter.save();
    // From here on one unit is one pixel at 96 dpi, the unit the report's fonts were measured in.
    painter.scale(unitsPerMm / ppm, unitsPerMm / ppm);
    painter.translate(-px(originMm));
    // Antialiasing is off for text and frames so that one-pixel frame lines stay sharp; pictures
    // switch it on inside their own saved state.
    painter.setRenderHint(QPainter::Antialiasing, false);

    for (const PlacedItem& item : page.items) {
        const QRectF rect = pxRect(item.rect);
        if (item.isPicture) {
            // Not transparent: the frame's background covers whatever lies beneath.
            painter.fillRect(rect, Qt::white);
            // Images are drawn into their fitted rect without a clip; an empty fit leaves only the
            // white fill.
            if (!item.image.isNull()) {
                if (!item.pictureRect.isEmpty()) {
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                    painter.drawImage(pxRect(item.pictureRect), item.image);
                }
                continue;
            }
            const QRectF bounds = item.picture.boundingRect();
            if (item.picture.isNull() || bounds.isEmpty() || item.pictureRect.isEmpty())
                continue;
            const QRectF target = pxRect(item.pictureRect);
            painter.save();
            painter.setClipRect(rect, Qt::IntersectClip);
            painter.translate(target.topLeft());
            // The drawing's bounding box is mapped onto the target. Because the fit kept its
            // proportions, both scales are equal.
            painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
            painter.translate(-bounds.topLeft());
            // A picture plays back scaled by the device's resolution over its own; undo that, the frame
            // already gives it its size.
            if (painter.device() && painter.device()->logicalDpiX() > 0 && painter.device()->logicalDpiY() > 0)
                painter.scale(qreal(item.picture.logicalDpiX()) / painter.device()->logicalDpiX(),
                              qreal(item.picture.logicalDpiY()) / painter.device()->logicalDpiY());
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawPicture(QPointF(0, 0), item.picture);
            painter.restore();
            continue;
        }
        painter.setFont(item.font);
        painter.setPen(Qt::black);
        for (const PlacedLine& line : item.lines)
            painter.drawText(px(line.baseline), line.text);
        if (item.framed) {
            // One 96-dpi pixel, which is about 0.26 mm on any device.
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
    }
    painter.restore();
}
