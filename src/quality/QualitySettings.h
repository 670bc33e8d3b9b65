#pragma once

#include <QString>

#include <array>

// How errors are weighed and what score passes, from settings.ini's "Quality" section. Read with the language;
// a missing or bad value takes its default, so a hand-edited file never stops the score.
struct QualitySettings
{
    // Severity ids of the catalogue: 1 Preferential, 2 Critical, 3 Major, 4 Minor.
    static constexpr int severityCount = 4;
    static constexpr std::array<int, severityCount> defaultWeights{0, 25, 5, 1};
    static constexpr int maxWeight = 10000;
    // The pass mark in hundredths of a point per 1,000 characters (1.7, about 10 per 1,000 words).
    static constexpr int defaultPassMark = 170;
    static constexpr int maxPassMark = 100000000;

    std::array<int, severityCount> weights = defaultWeights; // by severity id - 1
    int passMark = defaultPassMark;
    bool inReport = true; // whether the report ends with the quality section

    // The weight of a severity id; an id outside the catalogue weighs nothing.
    int weight(int severity) const;

    // The folder whose settings.ini holds these keys: the program's own, or the user's data folder where the
    // program's cannot be written (an installed program), so a choice made in the preview is kept either way.
    static QString folder();

    static QualitySettings read(const QString& programFolder);
    // Keeps every other line of the file; false when it could not be written.
    static bool writeInReport(const QString& programFolder, bool inReport);

    // The settings key of a severity's weight.
    static QString weightKey(int severity);
    // A pass mark as written: digits with at most two decimals after '.' or ','; -1 when it is not one.
    static int parsePassMark(const QString& text);
};
