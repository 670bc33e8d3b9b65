#pragma once

#include "ReportInput.h"

#include <QString>

#include <optional>

// Answers the names the report's texts are made of; any other name has no value here.
class ReportValues
{
public:
    explicit ReportValues(ReportFigures figures, std::optional<QualityTable> quality = std::nullopt);

    // Names are compared exactly and case-sensitively: `comment` is the closing-comment line,
    // `Comment` the comment column's title. The quality section's names (ReportTemplate::qualitySummary) have a
    // value only when there is a table; an index the table does not reach reads as empty.
    std::optional<QString> value(const QString& name) const;

    // Both lines of the letterhead's footer, separated by one carriage return.
    static QString footer(Language language);

private:
    std::optional<QString> qualityValue(const QString& name) const;

    ReportFigures figures;
    std::optional<QualityTable> quality;
};
