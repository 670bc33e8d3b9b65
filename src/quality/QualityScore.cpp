#include "QualityScore.h"

#include "ErrorCatalogue.h"

#include <array>

namespace {
// The severities from the lightest to the heaviest, as scorecards list them.
constexpr std::array<int, QualitySettings::severityCount> severityOrder{1, 4, 3, 2};

QString byLanguage(qint32 language, const char16_t* russian, const char16_t* english)
{
    return QString::fromUtf16(language == 0 ? russian : english);
}

QString sizeNotDefined(qint32 language)
{
    return byLanguage(language, u"Не задан размер редактируемого текста", u"Reviewed text size is not defined");
}

int catalogueId(std::optional<qint32> id, int catalogueSize)
{
    return id && *id >= 1 && *id <= catalogueSize ? *id : 0;
}
} // namespace

QualityScore QualityScore::of(const QList<ErrorRecord>& errors, qint32 size, const QualitySettings& settings)
{
    QualityScore result;
    result.settings = settings;
    result.size = size;
    const int typeCount = int(ErrorCatalogue::typeErrEng().size());
    const int severityCount = int(ErrorCatalogue::severityEng().size());
    result.counts = QList<QList<qint64>>(typeCount + 1, QList<qint64>(severityCount + 1, 0));
    for (const ErrorRecord& error : errors) {
        const int type = catalogueId(error.typeErr, typeCount);
        const int severity = catalogueId(error.severity, severityCount);
        ++result.counts[type][severity];
        result.points += settings.weight(severity);
        ++result.errors;
    }
    if (size > 0)
        result.hundredths = (result.points * 100000 + size - 1) / size;
    return result;
}

std::optional<bool> QualityScore::pass() const
{
    if (!hundredths)
        return std::nullopt;
    return *hundredths <= settings.passMark;
}

qint64 QualityScore::count(int type, int severity) const
{
    if (type < 0 || type >= counts.size() || severity < 0 || severity >= counts[type].size())
        return 0;
    return counts[type][severity];
}

QString QualityScore::hundredthsText(qint64 hundredths, const QString& decimalPoint)
{
    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        text += decimalPoint + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

QString QualityScore::pointsText(qint64 points, qint32 language)
{
    const QString number = QString::number(points);
    if (language != 0)
        return number + (points == 1 ? QStringLiteral(" point") : QStringLiteral(" points"));
    const qint64 lastTwo = points % 100;
    const qint64 last = points % 10;
    if (last == 1 && lastTwo != 11)
        return number + QStringLiteral(" балл");
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return number + QStringLiteral(" балла");
    return number + QStringLiteral(" баллов");
}

QString QualityScore::line(qint32 language, const QString& decimalPoint) const
{
    QString text = byLanguage(language, u"Качество: ", u"Quality: ") + pointsText(points, language);
    if (!hundredths)
        return text + QStringLiteral(". ") + sizeNotDefined(language);
    text += QStringLiteral(", ") + hundredthsText(*hundredths, decimalPoint)
        + byLanguage(language, u" на 1000 знаков, ", u" per 1,000 characters, ");
    return text + (*pass() ? byLanguage(language, u"принято", u"pass") : byLanguage(language, u"не принято", u"fail"));
}

QualityTable QualityScore::table(qint32 language, const QString& decimalPoint) const
{
    QualityTable table;
    table.title = byLanguage(language, u"Оценка качества", u"Quality score");
    table.cornerCaption = byLanguage(language, u"Тип ошибки / Серьезность", u"Type of error / Severity");
    const QString total = byLanguage(language, u"Итого", u"Total");
    const QString notSet = byLanguage(language, u"Не указано", u"Not set");
    const QStringList& typeNames = language == 0 ? ErrorCatalogue::typeErrRus() : ErrorCatalogue::typeErrEng();
    const QStringList& severityNames = language == 0 ? ErrorCatalogue::severityRus() : ErrorCatalogue::severityEng();

    // Ids outside the catalogues (a damaged or older list) get a row or column only when some error has one.
    QList<int> columns(severityOrder.begin(), severityOrder.end());
    QList<int> rows;
    for (int type = 1; type < counts.size(); ++type)
        rows.append(type);
    bool strayType = false;
    bool straySeverity = false;
    for (int severity = 0; severity < counts[0].size(); ++severity)
        strayType = strayType || counts[0][severity] != 0;
    for (const QList<qint64>& typeRow : counts)
        straySeverity = straySeverity || typeRow[0] != 0;
    if (straySeverity)
        columns.append(0);
    if (strayType)
        rows.append(0);

    for (const int severity : columns)
        table.columnCaptions.append(severity == 0 ? notSet : severityNames.at(severity - 1));
    table.columnCaptions.append(total);
    QList<qint64> columnTotals(columns.size() + 1, 0);
    for (const int type : rows) {
        table.rowCaptions.append(type == 0 ? notSet : typeNames.at(type - 1));
        QList<qint64> values;
        qint64 rowTotal = 0;
        for (int c = 0; c < columns.size(); ++c) {
            const qint64 n = counts[type][columns[c]];
            values.append(n);
            rowTotal += n;
            columnTotals[c] += n;
        }
        values.append(rowTotal);
        columnTotals.back() += rowTotal;
        table.counts.append(values);
    }
    table.rowCaptions.append(total);
    table.counts.append(columnTotals);

    table.weightCaption = byLanguage(language, u"Вес", u"Weight");
    table.pointsCaption = byLanguage(language, u"Штрафные баллы", u"Penalty points");
    for (int c = 0; c < columns.size(); ++c) {
        const qint64 weight = settings.weight(columns[c]);
        table.weights.append(weight);
        table.points.append(weight * columnTotals[c]);
    }
    table.points.append(points);

    const auto figure = [&table](const QString& caption, const QString& text, std::optional<double> number) {
        table.figures.append(QualityFigure{caption, text, number});
    };
    figure(byLanguage(language, u"Ошибок", u"Errors"), QString::number(errors), errors);
    figure(table.pointsCaption, QString::number(points), double(points));
    if (size > 0)
        figure(byLanguage(language, u"Размер текста, знаков", u"Text size, characters"), QString::number(size), size);
    else
        figure(byLanguage(language, u"Размер текста, знаков", u"Text size, characters"), sizeNotDefined(language), {});
    const QString scoreCaption = byLanguage(language, u"Баллов на 1000 знаков", u"Points per 1,000 characters");
    if (hundredths)
        figure(scoreCaption, hundredthsText(*hundredths, decimalPoint), double(*hundredths) / 100);
    else
        figure(scoreCaption, sizeNotDefined(language), {});
    figure(byLanguage(language, u"Порог приемки на 1000 знаков", u"Pass mark per 1,000 characters"),
           hundredthsText(settings.passMark, decimalPoint), double(settings.passMark) / 100);
    const QString verdictCaption = byLanguage(language, u"Итог", u"Verdict");
    if (const std::optional<bool> passed = pass())
        figure(verdictCaption,
               *passed ? byLanguage(language, u"Принято", u"Pass") : byLanguage(language, u"Не принято", u"Fail"), {});
    else
        figure(verdictCaption, sizeNotDefined(language), {});
    return table;
}
