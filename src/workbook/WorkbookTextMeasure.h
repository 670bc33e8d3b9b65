#pragma once

#include <QFontMetricsF>
#include <QString>

#include <optional>
#include <vector>

// Lines and row heights of wrapped cell text as spreadsheet programs lay it out in Arial (Liberation Sans, its
// metric twin, where Arial is missing). Readers keep the row heights a file gives, so a guess that is too high
// leaves empty lines under the text and one that is too low cuts it. Measures with the font when a
// QGuiApplication runs; without one it estimates from character counts.
class WorkbookTextMeasure
{
public:
    // fontTwips: the font's size in twips (a twentieth of a point).
    WorkbookTextMeasure(int fontTwips, bool bold);

    // Lines the text takes when wrapped at word boundaries in a column of the given width, in characters of the
    // default font (the unit of column widths); line feeds start new lines.
    int lineCount(const QString& text, double columnChars) const;
    // The column width, in characters of the default font, that shows the text's longest word on one line.
    double longestWordChars(const QString& text) const;
    // The height of a row of that many lines, in twips, within what the format allows.
    quint16 rowTwips(int lines) const;

private:
    double advance(char32_t c) const;
    int estimatedLines(const QString& text, double columnChars) const;

    int fontTwips;
    bool bold;
    std::optional<QFontMetricsF> metrics; // in twips: the font is opened at a pixel size of fontTwips
    mutable std::vector<float> advances; // the Basic Multilingual Plane's advances, measured on first use
};
