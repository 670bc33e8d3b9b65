/*
 * Lays out the first tab at fixed pixel positions: bold captions down the left, each figure on its
 * caption's line from x 277, the application name and the quality line across the full width, and
 * the keystroke chart below. Every value label is tied to its caption, or marked as a figure,
 * through AccessibleFactory, so a screen reader speaks caption and figure together. The figures
 * are then set through AccessibleFactory::setText, which leaves an unchanged label untouched.
 * applyTexts changes the captions and the chart's texts; the value labels keep whatever
 * showFigures and showQuality last set.
 */
#include "JobFiguresPage.h"

#include "AccessibleFactory.h"
#include "KeystrokeChartView.h"
#include "LanguageCatalogue.h"
#include "ValueLabels.h"

#include <QLabel>

namespace {
constexpr int captionLeft = 7;
constexpr int valueLeft = 277;
constexpr int labelHeight = 17;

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
        // A caption is 277 - 7 - 4 = 266 pixels wide, so it ends 4 pixels before its figure
        // begins.
        label->setGeometry(captionLeft, top, valueLeft - captionLeft - 4, labelHeight);
        return label;
    };
    auto value = [page](const char* name, int left, int top, int width) {
        // A dash shows until the first showFigures.
        auto* label = new QLabel(QStringLiteral("-"), page);
        label->setObjectName(QString::fromLatin1(name));
        // A window title is shown as it stands, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(left, top, width, labelHeight);
        return label;
    };
    cApplicationName = caption("cApplicationName", 3);
    // The application name sits on its own line under its caption; the other figures share their
    // caption's line, 23 pixels apart.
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
    // The quality line shares its top with the speed row, which is hidden, so only the quality
    // line shows there.
    lQuality = value("lQuality", captionLeft, 161, pageWidth - 2 * captionLeft - 8);
    lQuality->setText(QString());
    AccessibleFactory::setFigure(lQuality);
    // Speed stays hidden, but its texts are kept up to date for the report.
    cSpeed = caption("cSpeed", 161);
    lSpeed = value("lSpeed", valueLeft, 161, valueWidth);
    AccessibleFactory::setCaption(cSpeed, lSpeed);
    cSpeed->hide();
    lSpeed->hide();

    Chart1 = new KeystrokeChartView(page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(3, 184, 497, 144);
    // The chart is now of its own class, so the next query gets the chart's interface, named by
    // its title.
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
    // Green when the document is in front, otherwise the page's own text colour; the palette is
    // set only when the colour differs, so an unchanged colour causes no update each second.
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

void JobFiguresPage::showChart(const QList<qint32>& series)
{
    Chart1->setSeries(series);
}

void JobFiguresPage::applyTexts(Language lang)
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
    // The chart's texts are fetched for the same language as the captions.
    Chart1->setTexts(KeystrokeChartView::texts(lang));
}
