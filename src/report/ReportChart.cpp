#include "ReportChart.h"

#include <QFont>
#include <QPainter>

QPicture ReportChart::picture(const QList<qint32>& perMinute, const KeystrokeChart::Texts& texts)
{
    KeystrokeChart chart;
    chart.setSeries(perMinute);
    chart.setTexts(texts);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    chart.setFont(font);

    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    chart.paint(painter, QRectF(0, 0, width, height));
    painter.end();
    // The picture's extent is the whole chart, so it fits its frame as a whole.
    picture.setBoundingRect(QRect(0, 0, width, height));
    return picture;
}
