#pragma once

#include <QHash>
#include <QList>
#include <QString>

class WorkbookStream;

// The workbook's shared string table: each distinct cell text is stored once and cells refer to it by index.
class WorkbookStrings
{
public:
    // Texts up to this length are stored once however many cells hold them.
    static constexpr int maxSharedLength = 64;

    // Index of the text in the table, adding it when new.
    quint32 add(const QString& text);
    qsizetype uniqueCount() const { return texts.size(); }
    // About the size the table takes in the stream.
    qsizetype byteSize() const;

    // Writes the SST record, carried on in CONTINUE records, and the EXTSST index after it.
    void write(WorkbookStream& stream) const;

private:
    QList<QString> texts;
    QHash<QString, quint32> indexes;
    quint32 references = 0;
    qsizetype bytes = 0;
};
