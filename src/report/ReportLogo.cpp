#include "ReportLogo.h"

#include "SystemTexts.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures live in this static library; its resources must be registered by hand.
static void initReportResources()
{
    Q_INIT_RESOURCE(report);
}

QImage ReportLogo::image(Language language, int dpi)
{
    initReportResources();
    QSvgRenderer renderer(SystemTexts::of(language).reportLogo);
    if (!renderer.isValid())
        return QImage();
    // The logo's design size is in pixels at 96 dpi.
    const QSize size = (QSizeF(renderer.defaultSize()) * dpi / 96.0).toSize();
    // With an alpha channel a PDF keeps the image lossless: no faint box of compression noise around the logo.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}
