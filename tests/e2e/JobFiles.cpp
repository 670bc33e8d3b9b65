/*
 * Reads back, for the tests, the files the program wrote, each reader returning an empty result
 * when a file cannot be opened or parsed. Errors are loaded into a table of a fresh Tdm and turned
 * into one map per record, keyed by field name. Workbooks go through an external Python script
 * whose JSON output is flattened into rows of cell text.
 */
#include "JobFiles.h"

#include "ErrorsFile.h"
#include "MemTable.h"
#include "Tdm.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace JobFiles {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<StateRecord> readState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return StateRecord::decode(file.readAll());
}

QList<QVariantMap> readErrors(const QString& path)
{
    // A new Tdm each call, so its error table holds only this file's records.
    Tdm dm;
    QList<QVariantMap> errors;
    if (!ErrorsFile::load(*dm.cdsErrors, path))
        return errors;
    for (int row = 0; row < dm.cdsErrors->recordCount(); ++row) {
        QVariantMap fields;
        for (int field = 0; field < dm.cdsErrors->fields().size(); ++field)
            fields.insert(dm.cdsErrors->fields().at(field).name, dm.cdsErrors->value(row, field));
        errors.append(fields);
    }
    return errors;
}

QList<QStringList> readWorkbook(const QString& path, int sheet)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WORKBOOK_DUMP_SCRIPT), path});
    // A run still going after 60 seconds, or a non-zero exit, gives an empty list and logs the
    // script's stderr.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s could not be read: %s", qPrintable(path), python.readAllStandardError().constData());
        return {};
    }
    // Expects {"sheets":[{"rows":[[{"value":…}]]}]}; a sheet index past the end reads as no rows.
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput())
                                .object()
                                .value(QStringLiteral("sheets"))
                                .toArray()
                                .at(sheet)
                                .toObject()
                                .value(QStringLiteral("rows"))
                                .toArray();
    QList<QStringList> cells;
    for (const QJsonValue& row : rows) {
        QStringList texts;
        for (const QJsonValue& cell : row.toArray())
            texts.append(cell.toObject().value(QStringLiteral("value")).toVariant().toString());
        cells.append(texts);
    }
    return cells;
}

// The texts may sit in any cells of the row, in any order; an empty expected list matches any row.
bool workbookHasRow(const QList<QStringList>& cells, const QStringList& expected)
{
    for (const QStringList& row : cells) {
        bool all = true;
        for (const QString& text : expected)
            all = all && row.contains(text);
        if (all)
            return true;
    }
    return false;
}

} // namespace JobFiles
