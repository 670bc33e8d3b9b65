/*
 * Maps the variable names used by the report template to their texts. value checks the fixed names
 * of editorsReport against the job's figures and the language's SystemTexts. Any name starting
 * with "Quality" goes to qualityValue, which answers from the optional QualityTable. An unknown
 * name yields nullopt, while a well-formed quality name whose index lies past the table yields an
 * empty string.
 */
#include "ReportValues.h"

#include "CompanyInfo.h"
#include "SystemTexts.h"

#include <QRegularExpression>

namespace {
// Caption and value joined by one space: "Speed" and "12" give "Speed 12".
QString captioned(const QString& caption, const QString& value)
{
    return caption + QLatin1Char(' ') + value;
}
} // namespace

ReportValues::ReportValues(ReportFigures figures, std::optional<QualityTable> quality)
    : figures(std::move(figures))
    , quality(std::move(quality))
{
}

// Static, so it needs no figures. The language's footer text receives company name, telephone and
// web address through one multi-argument arg call, which fills %1, %2 and %3 in that order.
QString ReportValues::footer(Language language)
{
    const SystemTexts& texts = SystemTexts::of(language);
    return texts.reportFooter.arg(texts.companyName, CompanyInfo::telephone(), CompanyInfo::webAddress());
}

std::optional<QString> ReportValues::value(const QString& name) const
{
    // Texts are looked up on every call for the figures' language.
    const SystemTexts& texts = SystemTexts::of(figures.language);

    if (name == QLatin1String("header"))
        return texts.reportHeader;
    if (name == QLatin1String("doc"))
        return figures.document;
    if (name == QLatin1String("textsize"))
        return captioned(figures.sizeCaption, figures.sizeValue);
    if (name == QLatin1String("doctime"))
        return captioned(figures.timeCaption, figures.timeValue);
    if (name == QLatin1String("speed"))
        return captioned(figures.speedCaption, figures.speedValue);
    if (name == QLatin1String("clicks"))
        return captioned(figures.clicksCaption, figures.clicksValue);
    if (name == QLatin1String("estimate"))
        return captioned(figures.costCaption, figures.costValue);
    // Unlike the figure lines, the closing comment joins caption and text with a colon and a
    // space.
    if (name == QLatin1String("comment"))
        return figures.commentCaption + QStringLiteral(": ") + figures.comment;
    if (name == QLatin1String("Footer"))
        return footer(figures.language);
    if (name == QLatin1String("Source"))
        return texts.errorSource;
    if (name == QLatin1String("Text"))
        return texts.errorTarget;
    if (name == QLatin1String("EditText"))
        return texts.errorReplaced;
    if (name == QLatin1String("TypeErr"))
        return texts.errorType;
    if (name == QLatin1String("Severity"))
        return texts.errorSeverity;
    if (name == QLatin1String("Comment"))
        return texts.errorComment;
    if (name == QLatin1String("Recurrence"))
        return texts.errorRecurrence;
    if (name == QLatin1String("ErrorsTitle"))
        return texts.errorsTitle;
    // Every name with this prefix returns whatever qualityValue gives, including nullopt; no later
    // check runs.
    if (name.startsWith(QLatin1String("Quality")))
        return qualityValue(name);
    return std::nullopt;
}

std::optional<QString> ReportValues::qualityValue(const QString& name) const
{
    // Without a table, no quality name has a value.
    if (!quality)
        return std::nullopt;
    const QualityTable& table = *quality;
    if (name == QLatin1String("QualityTitle"))
        return table.title;
    if (name == QLatin1String("QualityCorner"))
        return table.cornerCaption;
    if (name == QLatin1String("QualityWeightCaption"))
        return table.weightCaption;
    if (name == QLatin1String("QualityPointsCaption"))
        return table.pointsCaption;

    // Built once and shared across calls. At most four digits per index keeps toInt in range.
    // Example: "QualityCount2.5" gives kind Count, row 2 and column 5.
    static const QRegularExpression indexed(
        QStringLiteral("^Quality(Column|Row|Count|Weight|Points|FigureCaption|Figure)(\\d{1,4})(?:\\.(\\d{1,4}))?$"));
    const QRegularExpressionMatch match = indexed.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    const qsizetype i = match.captured(2).toInt();
    const bool pair = match.hasCaptured(3);
    // Only Count takes a second index. "QualityCount2" and "QualityRow1.0" both give nullopt.
    if (pair != (kind == QLatin1String("Count")))
        return std::nullopt;
    // An index past the end reads as empty, just as QList::value does for the caption lists below.
    const auto number = [](const QList<qint64>& list, qsizetype at) {
        return at < list.size() ? QString::number(list.at(at)) : QString();
    };
    if (kind == QLatin1String("Column"))
        return table.columnCaptions.value(i);
    if (kind == QLatin1String("Row"))
        return table.rowCaptions.value(i);
    // The row is checked first and then the column, so either index out of range gives an empty
    // string.
    if (kind == QLatin1String("Count"))
        return i < table.counts.size() ? number(table.counts.at(i), match.captured(3).toInt()) : QString();
    if (kind == QLatin1String("Weight"))
        return number(table.weights, i);
    if (kind == QLatin1String("Points"))
        return number(table.points, i);
    // Only Figure and FigureCaption remain here; both read the same entry of figures.
    if (i >= table.figures.size())
        return QString();
    return kind == QLatin1String("Figure") ? table.figures.at(i).text : table.figures.at(i).caption;
}
