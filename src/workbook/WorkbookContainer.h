#pragma once

#include <QByteArray>
#include <QString>

// The OLE2 compound file around a BIFF8 workbook stream, with the summary property sets that file managers and
// spreadsheet programs show as the document's title and the program that wrote it.
class WorkbookContainer
{
public:
    static inline const QString applicationName = QStringLiteral("Scrivlet");

    // Returns the whole file, or empty bytes and the cause in error.
    static QByteArray build(const QByteArray& workbookStream, const QString& title, QString* error = nullptr);
};
