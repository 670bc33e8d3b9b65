#include "ReportLogo.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures live in this static library; its resources must be registered by hand.
static void initReportResources()
{
    Q_INIT_RESOURCE(report);
}

QPicture ReportLogo::picture(qint32 language)
{
    initReportResources();
    QSvgRenderer renderer(language == 0 ? QStringLiteral(":/report/logo-ru.svg")
                                        : QStringLiteral(":/report/logo-en.svg"));
    QPicture picture;
    if (!renderer.isValid())
        return picture;
    const QSize size = renderer.defaultSize();
    QPainter painter(&picture);
    // Spans the whole design box, so the picture keeps the logo's proportions when it is fitted.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(0, 0), size));
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    return picture;
}
