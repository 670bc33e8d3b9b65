/*
 * Paints a KeystrokeChart over the widget's whole area and takes neither mouse input nor focus.
 * Its title and axis texts come from LanguageCatalogue by key, with the design text standing in
 * when no language is given or the catalogue lacks the key. A new title also tells a listening
 * screen reader that the chart's name changed.
 */
#include "KeystrokeChartView.h"

#include "LanguageCatalogue.h"

#include <QAccessible>
#include <QPainter>

namespace {
QString chartText(const QString& key, std::optional<Language> language)
{
    // Without a language the catalogue is not asked, and the design text is used directly.
    const std::optional<QString> text = language ? LanguageCatalogue::text(key, *language) : std::nullopt;
    return text.value_or(LanguageCatalogue::design(key));
}
} // namespace

KeystrokeChartView::KeystrokeChartView(QWidget* parent)
    : QWidget(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    chart.setFont(font);
    // The design texts, until the window applies its language.
    chart.setTexts(texts(std::nullopt));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every paint covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

KeystrokeChart::Texts KeystrokeChartView::texts(std::optional<Language> language)
{
    return {chartText(QStringLiteral("Chart1.title"), language), chartText(QStringLiteral("Chart1.leftAxis"), language),
            chartText(QStringLiteral("Chart1.bottomAxis"), language)};
}

void KeystrokeChartView::setSeries(const QList<qint32>& perMinute)
{
    chart.setSeries(perMinute);
    // A hidden window (in the tray) paints nothing until it shows again.
    update();
}

void KeystrokeChartView::setTexts(const KeystrokeChart::Texts& texts)
{
    // Equal texts cause no repaint and no accessibility event.
    if (texts == chart.texts())
        return;
    // Compared before setTexts; afterwards the chart's title would already be the new one.
    const bool renamed = texts.title != chart.texts().title;
    chart.setTexts(texts);
    update();
    // Only a new title is announced, since the title is the chart's accessible name and the axis
    // texts are not.
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void KeystrokeChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is taken from the palette at every paint, so a palette change shows at the
    // next repaint.
    chart.setBackground(palette().color(QPalette::Base));
    chart.paint(painter, rect());
}
