// Fuzz target for the errors.dat reader: any bytes either fail whole or give records that are written
// back and read again unchanged.
#include "ErrorsFile.h"
#include "MemTable.h"
#include "Tdm.h"

#include <QByteArray>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemTable& table = errorTable();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<MemTable::Record> records;
    QString error;
    if (!ErrorsFile::decode(bytes, table, &records, &error))
        return 0;
    table.setRecords(records);
    const QByteArray written = ErrorsFile::encode(table);
    QList<MemTable::Record> again;
    if (!ErrorsFile::decode(written, table, &again) || ErrorsFile::encode(table) != written)
        std::abort();
    table.setRecords(again);
    if (ErrorsFile::encode(table) != written)
        std::abort();
    return 0;
}
