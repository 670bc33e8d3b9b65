#pragma once

#include <QHash>
#include <QList>
#include <QString>

class WorkbookStream;

// The workbook's shared string table: each distinct cell text is stored once and cells refer to it by index.
class WorkbookStrings
{
public:
    // Index of the text in the table, adding it when new.
    quint32 add(const QString& text);
    qsizetype uniqueCount() const { return texts.size(); }

    // Writes the SST record, carried on in CONTINUE records, and the EXTSST index after it.
    void write(WorkbookStream& stream) const;

private:
    QList<QString> texts;
    QHash<QString, quint32> indexes;
    quint32 references = 0;
};
