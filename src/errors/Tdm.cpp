/*
 * Builds the error table and two id/name catalogues, and turns error rows into plain ErrorRecord
 * values. The tables are created in the constructor as children of this object, so they live as
 * long as it does. createTables empties the errors and refills both catalogues from
 * ErrorCatalogue's Russian and English lists, ids numbered from 1. record reads each field by
 * name, so it follows the schema whatever its order.
 */
#include "Tdm.h"

#include "ErrorCatalogue.h"
#include "MemTable.h"

namespace {
using Kind = MemTable::FieldKind;

// The first seven fields are the grid's seven columns in order; the three Str fields hold lookup
// names as text.
QList<MemTable::Field> errorFields()
{
    return {
        {QStringLiteral("Source"), Kind::Text, Tdm::textSize},
        {QStringLiteral("Text"), Kind::Text, Tdm::textSize},
        {QStringLiteral("EditText"), Kind::Text, Tdm::textSize},
        {QStringLiteral("TypeErr"), Kind::Integer, 0},
        {QStringLiteral("Severity"), Kind::Integer, 0},
        {QStringLiteral("Repeat"), Kind::Boolean, 0},
        {QStringLiteral("Comment"), Kind::Text, Tdm::textSize},
        {QStringLiteral("TypeErrStr"), Kind::Text, Tdm::nameSize},
        {QStringLiteral("SeverityStr"), Kind::Text, Tdm::nameSize},
        {QStringLiteral("RepeatStr"), Kind::Text, Tdm::nameSize},
    };
}

QList<MemTable::Field> catalogueFields()
{
    return {
        {QStringLiteral("id"), Kind::Integer, 0},
        {QStringLiteral("rus"), Kind::Text, Tdm::nameSize},
        {QStringLiteral("eng"), Kind::Text, Tdm::nameSize},
    };
}

// Ids are positions counted from 1, and rus sets the count, so eng needs at least as many entries.
// emptyDataSet first means a repeated fill does not duplicate rows.
void fill(MemTable& table, const QStringList& rus, const QStringList& eng)
{
    table.emptyDataSet();
    for (qsizetype i = 0; i < rus.size(); ++i) {
        table.append();
        table.setFieldValue(QStringLiteral("id"), static_cast<qint32>(i + 1));
        table.setFieldValue(QStringLiteral("rus"), rus.at(i));
        table.setFieldValue(QStringLiteral("eng"), eng.at(i));
        table.post();
    }
    // The catalogue is left on its first record, or at -1 when the lists are empty.
    table.first();
}
} // namespace

Tdm::Tdm(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    // The tables exist from the start, so views can be bound to them before the window fills them.
    cdsErrors = new MemTable(errorFields(), this);
    cdsErrors->setObjectName(QStringLiteral("cdsErrors"));
    cdsTypeErr = new MemTable(catalogueFields(), this);
    cdsTypeErr->setObjectName(QStringLiteral("cdsTypeErr"));
    cdsSeverity = new MemTable(catalogueFields(), this);
    cdsSeverity->setObjectName(QStringLiteral("cdsSeverity"));
}

Tdm::~Tdm() = default;

// Only an invalid QVariant counts as unset; any valid value goes through toInt.
std::optional<qint32> Tdm::idOf(const QVariant& field)
{
    // The table holds an integer field as qint32 or null.
    return field.isValid() ? std::optional<qint32>(field.toInt()) : std::nullopt;
}

// Field indexes are looked up by name on every call; a null text field reads as an empty string.
ErrorRecord Tdm::record(const MemTable& errors, int row)
{
    const auto text = [&](const char* name) {
        return errors.value(row, errors.fieldIndex(QLatin1String(name))).toString();
    };
    const auto field = [&](const char* name) {
        return errors.value(row, errors.fieldIndex(QLatin1String(name)));
    };
    ErrorRecord record;
    record.source = text("Source");
    record.text = text("Text");
    record.editText = text("EditText");
    record.typeErr = idOf(field("TypeErr"));
    record.severity = idOf(field("Severity"));
    // A null Repeat leaves record.repeat unset rather than false.
    if (const QVariant repeat = field("Repeat"); repeat.isValid())
        record.repeat = repeat.toBool();
    record.comment = text("Comment");
    record.typeErrStr = text("TypeErrStr");
    record.severityStr = text("SeverityStr");
    record.repeatStr = text("RepeatStr");
    return record;
}

QList<ErrorRecord> Tdm::records(const MemTable& errors)
{
    QList<ErrorRecord> result;
    result.reserve(errors.recordCount());
    for (int row = 0; row < errors.recordCount(); ++row)
        result.append(record(errors, row));
    return result;
}

void Tdm::createTables()
{
    cdsErrors->emptyDataSet();
    fill(*cdsTypeErr, ErrorCatalogue::typeErrRus(), ErrorCatalogue::typeErrEng());
    fill(*cdsSeverity, ErrorCatalogue::severityRus(), ErrorCatalogue::severityEng());
}

void Tdm::clearErrors()
{
    // Guards against the table pointer having been cleared.
    if (cdsErrors)
        cdsErrors->emptyDataSet();
}
