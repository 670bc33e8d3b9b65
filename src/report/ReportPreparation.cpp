/*
 * Turns error records into report rows for a language, with the type, severity and recurrence as
 * words. The MemTable variant reads the records, builds the rows and writes those three words back
 * into the records, then returns the table to the record it started on.
 */
#include "ReportPreparation.h"

#include "ErrorCatalogue.h"
#include "ErrorListModel.h"
#include "MemTable.h"
#include "Tdm.h"

QString ReportPreparation::repeatText(bool repeat, Language language)
{
    return ErrorListModel::repeatText(repeat, language);
}

ReportRow ReportPreparation::displayFields(const ErrorRecord& error, Language language)
{
    ReportRow row;
    row[Source] = error.source;
    row[Text] = error.text;
    row[EditText] = error.editText;
    row[TypeErrStr] = ErrorCatalogue::typeName(error.typeErr, language);
    row[SeverityStr] = ErrorCatalogue::severityName(error.severity, language);
    // A record with no recurrence value is written as not repeated.
    row[RepeatStr] = repeatText(error.repeat.value_or(false), language);
    row[Comment] = error.comment;
    return row;
}

QList<ReportRow> ReportPreparation::displayFields(const QList<ErrorRecord>& errors, Language language)
{
    QList<ReportRow> rows;
    rows.reserve(errors.size());
    for (const ErrorRecord& error : errors)
        rows.append(displayFields(error, language));
    return rows;
}

QList<ReportRow> ReportPreparation::fillDisplayFields(MemTable& errors, Language language)
{
    const QList<ReportRow> rows = displayFields(Tdm::records(errors), language);
    // The current record is saved because the loop below moves the cursor to each index in turn to
    // edit and post its words.
    const int current = errors.recNo();
    for (int row = 0; row < rows.size(); ++row) {
        errors.setRecNo(row);
        errors.edit();
        errors.setFieldValue(QStringLiteral("TypeErrStr"), rows.at(row)[TypeErrStr]);
        errors.setFieldValue(QStringLiteral("SeverityStr"), rows.at(row)[SeverityStr]);
        errors.setFieldValue(QStringLiteral("RepeatStr"), rows.at(row)[RepeatStr]);
        errors.post();
    }
    // The grid keeps its selection: the walk is the report's business only.
    errors.setRecNo(current);
    return rows;
}
