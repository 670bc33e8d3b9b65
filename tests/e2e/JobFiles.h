#pragma once

#include "StateRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The files a real program wrote, read back by this build's readers and by independent ones (xlrd).
namespace JobFiles {

QByteArray readBytes(const QString& path);
std::optional<StateRecord> readState(const QString& path);
// The error list as errors.dat holds it, one field map per record.
QList<QVariantMap> readErrors(const QString& path);
// Every cell's text of a sheet of the workbook, read by xlrd.
QList<QStringList> readWorkbook(const QString& path, int sheet = 0);
// Whether one row holds all the texts.
bool workbookHasRow(const QList<QStringList>& cells, const QStringList& expected);

} // namespace JobFiles
