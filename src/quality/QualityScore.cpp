/*
 * Counts a list of error records into a type-by-severity grid, sums their severity weights into
 * penalty points and scales the sum to hundredths of a point per 1,000 characters of the given
 * size. of() is the only place these fields are filled; pass(), line() and table() then read them,
 * and table() needs the grid to have a row 0, which of() always makes. line() and table() take
 * their words from SystemTexts and the catalogue names for the chosen language, printing scores
 * through hundredthsText and points through pointsText.
 */
#include "QualityScore.h"

#include "ErrorCatalogue.h"
#include "SystemTexts.h"

#include <array>

namespace {
// The severities from the lightest to the heaviest, as scorecards list them.
constexpr std::array<int, QualitySettings::severityCount> severityOrder{1, 4, 3, 2};

// Keeps an id that lies in 1..catalogueSize and turns anything else into 0, so a missing id, 0, a
// negative or a too large one all land in the grid's stray slot; e.g. severity 7 with four
// severities gives 0.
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
    // One extra row and column at index 0 hold stray ids, so catalogue ids index the grid
    // directly; with four severities each row has five cells.
    result.counts = QList<QList<qint64>>(typeCount + 1, QList<qint64>(severityCount + 1, 0));
    for (const ErrorRecord& error : errors) {
        const int type = catalogueId(error.typeErr, typeCount);
        const int severity = catalogueId(error.severity, severityCount);
        ++result.counts[type][severity];
        // A stray severity adds weight(0), which is 0, so it is counted but costs nothing.
        result.points += settings.weight(severity);
        ++result.errors;
    }
    // Ceiling division: points times 100 gives hundredths, times 1,000 for the characters, so 7
    // points over 5,000 characters is (700000 + 4999) / 5000 = 140, shown as 1.4. With no size the
    // score stays empty.
    if (size > 0)
        result.hundredths = (result.points * 100000 + size - 1) / size;
    return result;
}

std::optional<bool> QualityScore::pass() const
{
    // No score gives no verdict rather than a pass or a fail.
    if (!hundredths)
        return std::nullopt;
    return *hundredths <= settings.passMark;
}

qint64 QualityScore::count(int type, int severity) const
{
    // Indices outside the grid read as 0 rather than fail, so callers may ask for any pair.
    if (type < 0 || type >= counts.size() || severity < 0 || severity >= counts[type].size())
        return 0;
    return counts[type][severity];
}

QString QualityScore::hundredthsText(qint64 hundredths, const QString& decimalPoint)
{
    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        // The fraction is padded to two digits so 5 reads 05, then one trailing zero is dropped:
        // 140 gives 1.40, then 1.4. A zero fraction adds nothing, so 100 gives 1.
        text += decimalPoint + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

QString QualityScore::pointsText(qint64 points, Language language)
{
    const SystemTexts& texts = SystemTexts::of(language);
    const QString number = QString::number(points);
    // English: one and many; Russian: one, few and many, by the last two digits.
    if (language != Language::Russian)
        return number + (points == 1 ? texts.pointOne : texts.pointMany);
    // The last two digits pick the form: 21 takes the one form, 22 to 24 the few form, and 11 to
    // 14 and all the rest the many form; e.g. 112 ends in 2 but its last two digits are 12, so it
    // takes many.
    const qint64 lastTwo = points % 100;
    const qint64 last = points % 10;
    if (last == 1 && lastTwo != 11)
        return number + texts.pointOne;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return number + texts.pointFew;
    return number + texts.pointMany;
}

QString QualityScore::line(Language language, const QString& decimalPoint) const
{
    const SystemTexts& texts = SystemTexts::of(language);
    // Without a score only the points are shown; otherwise pass() surely holds a value, since it
    // is empty exactly when hundredths is.
    if (!hundredths)
        return texts.qualityLineNoSize.arg(pointsText(points, language), texts.notDefined);
    return texts.qualityLine.arg(pointsText(points, language), hundredthsText(*hundredths, decimalPoint),
                                 *pass() ? texts.qualityPassed : texts.qualityFailed);
}

QualityTable QualityScore::table(Language language, const QString& decimalPoint) const
{
    const SystemTexts& texts = SystemTexts::of(language);
    QualityTable table;
    table.title = texts.qualityTitle;
    table.cornerCaption = texts.qualityCorner;
    const QString& total = texts.qualityTotal;
    const QString& notSet = texts.qualityNotSet;
    const QStringList& typeNames = ErrorCatalogue::typeNames(language);
    const QStringList& severityNames = ErrorCatalogue::severityNames(language);

    // Ids outside the catalogues (a damaged or older list) get a row or column only when some error has one.
    QList<int> columns(severityOrder.begin(), severityOrder.end());
    QList<int> rows;
    for (int type = 1; type < counts.size(); ++type)
        rows.append(type);
    // Row 0 holds errors whose type is stray, and any non-zero cell there adds a stray row; cell 0
    // of every row holds stray severities and adds a stray column.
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

    // Captions follow severityOrder, not id order; the name lists start at id 1, hence the -1.
    for (const int severity : columns)
        table.columnCaptions.append(severity == 0 ? notSet : severityNames.at(severity - 1));
    table.columnCaptions.append(total);
    // One total per column, plus the grand total in the last slot, which sums the row totals.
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

    table.weightCaption = texts.qualityWeight;
    table.pointsCaption = texts.qualityPenalty;
    // Each column's points are its weight times its total count; the last entry is the sum from
    // of(), which matches these because stray severities weigh 0.
    for (int c = 0; c < columns.size(); ++c) {
        const qint64 weight = settings.weight(columns[c]);
        table.weights.append(weight);
        table.points.append(weight * columnTotals[c]);
    }
    table.points.append(points);

    // A figure keeps its text and, where it is numeric, the value, so a sheet can store a number
    // while a page prints the text; undefined values carry no number.
    const auto figure = [&table](const QString& caption, const QString& text, std::optional<double> number) {
        table.figures.append(QualityFigure{caption, text, number});
    };
    figure(texts.qualityErrors, QString::number(errors), errors);
    figure(table.pointsCaption, QString::number(points), double(points));
    if (size > 0)
        figure(texts.qualitySize, QString::number(size), size);
    else
        figure(texts.qualitySize, texts.notDefined, {});
    const QString& scoreCaption = texts.qualityScore;
    if (hundredths)
        figure(scoreCaption, hundredthsText(*hundredths, decimalPoint), double(*hundredths) / 100);
    else
        figure(scoreCaption, texts.notDefined, {});
    figure(texts.qualityPassMark, hundredthsText(settings.passMark, decimalPoint), double(settings.passMark) / 100);
    const QString& verdictCaption = texts.qualityVerdict;
    // The verdict follows pass(), so it reads as not defined exactly when the score does.
    if (const std::optional<bool> passed = pass())
        figure(verdictCaption, *passed ? texts.qualityPass : texts.qualityFail, {});
    else
        figure(verdictCaption, texts.notDefined, {});
    return table;
}
