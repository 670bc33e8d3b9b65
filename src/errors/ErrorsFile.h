#pragma once

#include "MemTable.h"

#include <QByteArray>
#include <QString>

// errors.dat: a magic and version, the table's schema, each record with a null mark per field (texts as
// length-prefixed UTF-8), and a CRC-32 of everything before it. Every length is checked against the bytes
// left, so a damaged file is refused whole and never half loaded.
class ErrorsFile
{
public:
    static constexpr quint16 version = 1;

    static QByteArray encode(const MemTable& table);
    // The same from a copy of the fields and records, so it can run away from the table's thread.
    static QByteArray encode(const QList<MemTable::Field>& fields, const QList<MemTable::Record>& records);
    // Reads records for a table of schemaOf's fields; false, with the reason, for anything else.
    static bool decode(const QByteArray& data, const MemTable& schemaOf, QList<MemTable::Record>* records,
                       QString* error = nullptr);

    // Replaces the table's content; any failure leaves it empty. An empty (0-byte) file is an empty list.
    static bool load(MemTable& table, const QString& path, QString* error = nullptr);
    // Written atomically; returns an empty text on success, else the error.
    static QString save(const MemTable& table, const QString& path);

    // CRC-32 (the zlib polynomial) of the bytes before the checksum.
    static quint32 checksum(const char* data, qsizetype size);
};
