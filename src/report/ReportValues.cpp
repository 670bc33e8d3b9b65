#include "ReportValues.h"

#include "CompanyInfo.h"

#include <QRegularExpression>

namespace {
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

QString ReportValues::footer(qint32 language)
{
    const QString separator = QStringLiteral(" \u2219 ");
    if (language == 0)
        return CompanyInfo::nameRussian() + separator + QStringLiteral("Тел./факс: ") + CompanyInfo::telephone()
            + separator + CompanyInfo::webAddress() + QLatin1Char('\r')
            + QStringLiteral("письменный перевод | устный перевод | локализация сайтов и ПО | верстка | "
                             "консульская легализация и апостиль");
    return CompanyInfo::nameEnglish() + separator + QStringLiteral("T./Fax ") + CompanyInfo::telephone() + separator
        + CompanyInfo::webAddress() + QLatin1Char('\r')
        + QStringLiteral("Translation | Consecutive Interpreting | Simultaneous Interpreting | Localisation | DTP | "
                         "Consular legalization and apostille");
}

std::optional<QString> ReportValues::value(const QString& name) const
{
    const bool russian = figures.language == 0;
    const auto byLanguage = [russian](const char16_t* ru, const char16_t* en) {
        return QString::fromUtf16(russian ? ru : en);
    };

    if (name == QLatin1String("header"))
        return byLanguage(u"Отчет о работе редактора", u"Editor\u2019s Report");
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
    if (name == QLatin1String("comment"))
        return figures.commentCaption + QStringLiteral(": ") + figures.comment;
    if (name == QLatin1String("Footer"))
        return footer(figures.language);
    if (name == QLatin1String("Source"))
        return byLanguage(u"Исходный текст", u"Source Text");
    if (name == QLatin1String("Text"))
        return byLanguage(u"Текст перевода", u"Target Text");
    if (name == QLatin1String("EditText"))
        return byLanguage(u"Текст после редактирования", u"Replaced with");
    if (name == QLatin1String("TypeErr"))
        return byLanguage(u"Тип ошибки", u"Type of Error");
    if (name == QLatin1String("Severity"))
        return byLanguage(u"Серьезность ошибки", u"Severity");
    if (name == QLatin1String("Comment"))
        return byLanguage(u"Комментарий редактора", u"Reviewer's Comment");
    if (name == QLatin1String("Recurrence"))
        return byLanguage(u"Повторяемость", u"Recurrence");
    if (name == QLatin1String("ErrorsTitle"))
        return byLanguage(u"Перечень ошибок", u"List of errors");
    if (name.startsWith(QLatin1String("Quality")))
        return qualityValue(name);
    return std::nullopt;
}

std::optional<QString> ReportValues::qualityValue(const QString& name) const
{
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

    static const QRegularExpression indexed(
        QStringLiteral("^Quality(Column|Row|Count|Weight|Points|FigureCaption|Figure)(\\d{1,4})(?:\\.(\\d{1,4}))?$"));
    const QRegularExpressionMatch match = indexed.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    const qsizetype i = match.captured(2).toInt();
    const bool pair = match.hasCaptured(3);
    if (pair != (kind == QLatin1String("Count")))
        return std::nullopt;
    const auto number = [](const QList<qint64>& list, qsizetype at) {
        return at < list.size() ? QString::number(list.at(at)) : QString();
    };
    if (kind == QLatin1String("Column"))
        return table.columnCaptions.value(i);
    if (kind == QLatin1String("Row"))
        return table.rowCaptions.value(i);
    if (kind == QLatin1String("Count"))
        return i < table.counts.size() ? number(table.counts.at(i), match.captured(3).toInt()) : QString();
    if (kind == QLatin1String("Weight"))
        return number(table.weights, i);
    if (kind == QLatin1String("Points"))
        return number(table.points, i);
    if (i >= table.figures.size())
        return QString();
    return kind == QLatin1String("Figure") ? table.figures.at(i).text : table.figures.at(i).caption;
}
