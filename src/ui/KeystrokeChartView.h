#pragma once

#include "KeystrokeChart.h"
#include "Language.h"

#include <QWidget>

#include <optional>

// The main window's keystroke chart, drawn by the same code as the report's. Takes no mouse input and no
// focus: there is nothing to zoom or scroll.
class KeystrokeChartView : public QWidget
{
    Q_OBJECT

public:
    explicit KeystrokeChartView(QWidget* parent = nullptr);

    void setSeries(const QList<qint32>& perMinute);
    const QList<qint32>& series() const { return chart.series(); }
    void setTexts(const KeystrokeChart::Texts& texts);
    const KeystrokeChart::Texts& texts() const { return chart.texts(); }
    const KeystrokeChart& drawing() const { return chart; }

    // The chart's texts in a language of the catalogue; none or any other language gets the design texts.
    static KeystrokeChart::Texts texts(std::optional<Language> language);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeystrokeChart chart;
};
