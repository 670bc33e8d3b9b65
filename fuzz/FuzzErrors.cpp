// Fuzz target for the errors.dat reader: any bytes either fail whole or give records that are written
// back and read again unchanged.
#include "ErrorsFile.h"
#include "MemTable.h"
#include "Tdm.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
MemTable& errorTable()
{
    static Tdm* dm = [] {
        auto* tables = new Tdm;
        tables->createTables();
        return tables;
    }();
    return *dm->cdsErrors;
}
} // namespace

// Any bytes either fail whole or give records that are written back and read again unchanged.
void roundTrip(const QByteArray& bytes)
{
    MemTable& table = errorTable();
    QList<MemTable::Record> records;
    QString error;
    if (!ErrorsFile::decode(bytes, table, &records, &error))
        return;
    table.setRecords(records);
    const QByteArray written = ErrorsFile::encode(table);
    QList<MemTable::Record> again;
    if (!ErrorsFile::decode(written, table, &again) || ErrorsFile::encode(table) != written)
        std::abort();
    table.setRecords(again);
    if (ErrorsFile::encode(table) != written)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roundTrip(bytes);
    // The same bytes sealed with their own checksum, so the reader behind the checksum is reached too.
    if (bytes.size() >= 4) {
        QByteArray sealed = bytes;
        const qsizetype body = sealed.size() - 4;
        qToLittleEndian(ErrorsFile::checksum(sealed.constData(), body), sealed.data() + body);
        roundTrip(sealed);
    }
    return 0;
}
