#include "WorkbookTextMeasure.h"

#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int maxRowTwips = 8180; // the tallest row the format allows (409 points)
constexpr int defaultRowTwips = 255; // the default row of the 10-point font
// A column's width unit is the widest digit of the default font: 7 pixels at 96 dpi for 10-point Arial,
// 15 twips each. A cell keeps 2 pixels each side and its grid line, so 5 pixels carry no text.
constexpr double twipsPerChar = 105.0;
constexpr double paddingTwips = 75.0;
// Calc lays a column out a little wider than the unit says and Excel a little narrower; wrapping in slightly
// less than the narrower width keeps a line from being cut in either, at the cost of a line of slack at most.
constexpr double safety = 0.98;
// Above and below the lines of a wrapped cell.
constexpr double rowPaddingTwips = 30.0;

bool isWide(char32_t u)
{
    return u >= 0x1100
        && (u <= 0x115F || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0x20000 && u <= 0x3FFFD));
}

} // namespace

WorkbookTextMeasure::WorkbookTextMeasure(int fontTwips, bool bold)
    : fontTwips(fontTwips)
    , bold(bold)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(fontTwips);
    font.setBold(bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    metrics.emplace(font);
    advances.assign(0x10000, -1.0F);
}

double WorkbookTextMeasure::advance(char32_t c) const
{
    if (c < 0x10000) {
        float& known = advances[c];
        if (known < 0)
            known = float(metrics->horizontalAdvance(QChar(c)));
        return known;
    }
    return metrics->horizontalAdvance(QString::fromUcs4(&c, 1));
}

int WorkbookTextMeasure::lineCount(const QString& text, double columnChars) const
{
    if (!metrics)
        return estimatedLines(text, columnChars);
    const double available = std::max(twipsPerChar, (columnChars * twipsPerChar - paddingTwips) * safety);
    int lines = 0;
    for (const QStringView paragraph : QStringView(text).split(u'\n')) {
        // Greedy wrapping: a word goes on the line when it fits, spaces after it may hang over the edge, and a
        // word wider than the column is broken between characters. Lines may also break after a hyphen and
        // around East Asian characters.
        int count = 1;
        double x = 0;
        double word = 0;
        double spaces = 0;
        std::vector<double> wordChars;
        const auto placeWord = [&] {
            if (word > 0) {
                if (x > 0 && x + word > available) {
                    ++count;
                    x = 0;
                }
                if (word > available) {
                    for (const double w : wordChars) {
                        if (x > 0 && x + w > available) {
                            ++count;
                            x = 0;
                        }
                        x += w;
                    }
                } else {
                    x += word;
                }
            }
            x += spaces;
            word = 0;
            spaces = 0;
            wordChars.clear();
        };
        const QList<uint> codePoints = paragraph.toUcs4();
        for (const uint u : codePoints) {
            const auto c = char32_t(u);
            const double w = advance(c);
            if (c == U' ' || c == U'\t' || c == 0x3000) {
                spaces += w;
                continue;
            }
            if (spaces > 0 || isWide(c))
                placeWord();
            word += w;
            wordChars.push_back(w);
            if (c == U'-' || isWide(c))
                placeWord();
        }
        placeWord();
        lines += count;
    }
    return std::max(1, lines);
}

int WorkbookTextMeasure::estimatedLines(const QString& text, double columnChars) const
{
    // Characters of the default font per line, East Asian characters counting twice; bigger fonts fit fewer,
    // and bold letters are about a tenth wider.
    const double perLine = std::max(1.0, (columnChars - 1.0) * 200.0 / fontTwips / (bold ? 1.1 : 1.0));
    int lines = 0;
    double width = 0;
    const auto addParagraph = [&] {
        lines += std::max(1, int(std::ceil(width / perLine)));
    };
    for (const QChar c : text) {
        if (c == u'\n') {
            addParagraph();
            width = 0;
        } else if (!c.isLowSurrogate()) {
            width += isWide(c.unicode()) ? 2.0 : 1.0;
        }
    }
    addParagraph();
    return lines;
}

double WorkbookTextMeasure::longestWordChars(const QString& text) const
{
    double widest = 0;
    for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        double width = 0;
        if (metrics) {
            for (const uint u : word.toUcs4())
                width += advance(char32_t(u));
            width = (width / safety + paddingTwips) / twipsPerChar;
        } else {
            width = double(word.size()) * (bold ? 1.1 : 1.0) * fontTwips / 200.0 + 1.0;
        }
        widest = std::max(widest, width);
    }
    return widest;
}

quint16 WorkbookTextMeasure::rowTwips(int lines) const
{
    const int minimum = defaultRowTwips * fontTwips / 200;
    if (!metrics)
        return quint16(std::min(maxRowTwips, std::max(1, lines) * minimum));
    // Lines follow each other at the font's height, in whole pixels at 96 dpi (15 twips) as Excel draws them;
    // Calc's lines are as tall within a twip.
    const double line = std::ceil(metrics->height() / 15.0) * 15.0;
    const double height = std::max(1, lines) * line + rowPaddingTwips;
    return quint16(std::clamp(int(std::ceil(height)), minimum, maxRowTwips));
}
