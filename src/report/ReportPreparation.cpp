#include "ReportPreparation.h"

#include "ErrorListModel.h"
#include "MemTable.h"
#include "Tdm.h"

QString ReportPreparation::repeatText(bool repeat, qint32 language)
{
    return ErrorListModel::repeatText(repeat, language);
}

QList<ReportRow> ReportPreparation::fillDisplayFields(MemTable& errors, qint32 language)
{
    QList<ReportRow> rows;
    rows.reserve(errors.recordCount());
    const int current = errors.recNo();
    auto field = [&errors](const char* name) {
        return errors.fieldValue(QString::fromLatin1(name));
    };
    for (errors.first(); !errors.eof(); errors.next()) {
        errors.edit();
        errors.setFieldValue(QStringLiteral("TypeErrStr"), Tdm::typeName(field("TypeErr"), language));
        errors.setFieldValue(QStringLiteral("SeverityStr"), Tdm::severityName(field("Severity"), language));
        errors.setFieldValue(QStringLiteral("RepeatStr"), repeatText(field("Repeat").toBool(), language));
        errors.post();
        ReportRow row;
        row[Source] = field("Source").toString();
        row[Text] = field("Text").toString();
        row[EditText] = field("EditText").toString();
        row[TypeErrStr] = field("TypeErrStr").toString();
        row[SeverityStr] = field("SeverityStr").toString();
        row[RepeatStr] = field("RepeatStr").toString();
        row[Comment] = field("Comment").toString();
        rows.append(row);
    }
    // The grid keeps its selection: the walk is the report's business only.
    errors.setRecNo(current);
    return rows;
}
