#include "JobFiguresPage.h"

#include "AccessibleFactory.h"
#include "LanguageCatalogue.h"
#include "ValueLabels.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>

namespace {
constexpr int captionLeft = 7;
constexpr int valueLeft = 277;
constexpr int labelHeight = 17;

// The smallest of 1, 2, 5, 10, 20, 50 ... that keeps a span within the given number of steps.
qreal niceStep(qreal span, int maxSteps)
{
    for (qreal base = 1;; base *= 10) {
        for (int factor : {1, 2, 5}) {
            if (base * factor * maxSteps >= span)
                return base * factor;
        }
    }
}

QFont tahoma(bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
} // namespace

JobFiguresPage::JobFiguresPage(int pageWidth, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cxTabSheet1"));
    QWidget* page = this;
    const int valueWidth = pageWidth - valueLeft - 12;
    auto caption = [page](const char* name, int top) {
        const QString key = QString::fromLatin1(name);
        auto* label = new QLabel(LanguageCatalogue::design(key), page);
        label->setObjectName(key);
        label->setFont(tahoma(true));
        label->setGeometry(captionLeft, top, valueLeft - captionLeft - 4, labelHeight);
        return label;
    };
    auto value = [page](const char* name, int left, int top, int width) {
        auto* label = new QLabel(QStringLiteral("-"), page);
        label->setObjectName(QString::fromLatin1(name));
        // A window title is shown as it stands, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(left, top, width, labelHeight);
        return label;
    };
    cApplicationName = caption("cApplicationName", 3);
    lApplicationName = value("lApplicationName", captionLeft, 23, pageWidth - 2 * captionLeft - 8);
    cPlanVolume = caption("cPlanVolume", 46);
    lPlanEditCnt = value("lPlanEditCnt", valueLeft, 46, valueWidth);
    cPlanTime = caption("cPlanTime", 69);
    lPlanTime = value("lPlanTime", valueLeft, 69, valueWidth);
    cTime = caption("cTime", 92);
    lTime = value("lTime", valueLeft, 92, valueWidth);
    cCnt = caption("cCnt", 115);
    lCnt = value("lCnt", valueLeft, 115, valueWidth);
    cCost = caption("cCost", 138);
    lCost = value("lCost", valueLeft, 138, valueWidth);
    // Each figure is read out under its caption, in whichever language the caption is.
    const std::pair<QLabel*, QLabel*> figures[] = {{cApplicationName, lApplicationName},
                                                   {cPlanVolume, lPlanEditCnt},
                                                   {cPlanTime, lPlanTime},
                                                   {cTime, lTime},
                                                   {cCnt, lCnt},
                                                   {cCost, lCost}};
    for (const auto& [captionLabel, valueLabel] : figures)
        AccessibleFactory::setCaption(captionLabel, valueLabel);
    lQuality = value("lQuality", captionLeft, 161, pageWidth - 2 * captionLeft - 8);
    lQuality->setText(QString());
    AccessibleFactory::setFigure(lQuality);
    // Speed stays hidden, but its texts are kept up to date for the report.
    cSpeed = caption("cSpeed", 161);
    lSpeed = value("lSpeed", valueLeft, 161, valueWidth);
    AccessibleFactory::setCaption(cSpeed, lSpeed);
    cSpeed->hide();
    lSpeed->hide();

    chartLine = new QLineSeries(page);
    Series1 = new QAreaSeries(chartLine);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setBrush(QColor(0xc0, 0xc0, 0xc0));
    Series1->setPen(QPen(QColor(68, 102, 163), 1));
    Series1->setPointsVisible(false);

    auto* chart = new QChart;
    chart->addSeries(Series1);
    chart->legend()->hide();
    chart->setTitle(LanguageCatalogue::design(QStringLiteral("Chart1.title")));
    chart->setTitleFont(tahoma());
    chart->setTitleBrush(QColor(0x15, 0x42, 0x8b));
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundBrush(palette().color(QPalette::Base));
    chart->setBackgroundPen(Qt::NoPen);
    chart->setMargins(QMargins(2, 0, 6, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);

    QFont axisFont = tahoma();
    axisX = new QValueAxis(chart);
    axisX->setTitleText(LanguageCatalogue::design(QStringLiteral("Chart1.bottomAxis")));
    axisY = new QValueAxis(chart);
    axisY->setTitleText(LanguageCatalogue::design(QStringLiteral("Chart1.leftAxis")));
    for (QValueAxis* axis : {axisX, axisY}) {
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setLabelsFont(axisFont);
        axis->setTitleFont(axisFont);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setMinorTickCount(0);
        axis->setGridLineColor(QColor(0xdc, 0xdc, 0xdc));
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    Series1->attachAxis(axisX);
    Series1->attachAxis(axisY);

    Chart1 = new QChartView(chart, page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(3, 184, 497, 144);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFrameShape(QFrame::NoFrame);
    // The chart takes no mouse input: no zooming, no scrolling.
    Chart1->setInteractive(false);
    Chart1->setRubberBand(QChartView::NoRubberBand);
    Chart1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Chart1->setFocusPolicy(Qt::NoFocus);
    AccessibleFactory::refresh(Chart1);
}

void JobFiguresPage::showFigures(const ValueLabels& values, bool documentInFront)
{
    AccessibleFactory::setText(lApplicationName, values.lApplicationName);
    AccessibleFactory::setText(lPlanEditCnt, values.lPlanEditCnt);
    AccessibleFactory::setText(lPlanTime, values.lPlanTime);
    AccessibleFactory::setText(lTime, values.lTime);
    AccessibleFactory::setText(lCnt, values.lCnt);
    AccessibleFactory::setText(lSpeed, values.lSpeed);
    AccessibleFactory::setText(lCost, values.lCost);
    const QColor colour = documentInFront ? QColor(0, 128, 0) : palette().color(QPalette::WindowText);
    if (lApplicationName->palette().color(QPalette::WindowText) != colour) {
        QPalette labelPalette = lApplicationName->palette();
        labelPalette.setColor(QPalette::WindowText, colour);
        lApplicationName->setPalette(labelPalette);
    }
}

void JobFiguresPage::showQuality(const QString& line)
{
    AccessibleFactory::setText(lQuality, line);
}

void JobFiguresPage::resetChart(const QList<qint32>& ys)
{
    QList<QPointF> points;
    points.reserve(ys.size());
    for (qsizetype i = 0; i < ys.size(); ++i)
        points.append(QPointF(static_cast<qreal>(i), ys.at(i)));
    chartLine->replace(points);
    fitAxes(ys);
}

void JobFiguresPage::appendChartPoint(int x, int y, const QList<qint32>& series)
{
    chartLine->append(x, y);
    fitAxes(series);
}

void JobFiguresPage::fitAxes(const QList<qint32>& ys)
{
    // Whole minutes and whole keystrokes: steps of at least 1, widened so the labels never crowd.
    const qreal right = qMax<qreal>(1, static_cast<qreal>(ys.size() - 1));
    const qreal stepX = niceStep(right, 10);
    axisX->setTickInterval(stepX);
    axisX->setRange(0, std::ceil(right / stepX) * stepX);
    qint32 peak = 1;
    for (qint32 y : ys)
        peak = qMax(peak, y);
    const qreal stepY = niceStep(peak, 4);
    axisY->setTickInterval(stepY);
    axisY->setRange(0, std::ceil(peak / stepY) * stepY);
}

void JobFiguresPage::applyTexts(qint32 lang)
{
    auto text = [lang](const char* key) {
        return LanguageCatalogue::caption(key, lang);
    };
    cApplicationName->setText(text("cApplicationName"));
    cPlanVolume->setText(text("cPlanVolume"));
    cPlanTime->setText(text("cPlanTime"));
    cTime->setText(text("cTime"));
    cSpeed->setText(text("cSpeed"));
    cCnt->setText(text("cCnt"));
    cCost->setText(text("cCost"));
    Chart1->chart()->setTitle(text("Chart1.title"));
    axisY->setTitleText(text("Chart1.leftAxis"));
    axisX->setTitleText(text("Chart1.bottomAxis"));
}
