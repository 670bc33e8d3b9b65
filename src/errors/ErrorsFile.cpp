/*
 * Turns a MemTable into bytes and back, and reads or writes those bytes as a file. encode drives a
 * Writer through a fixed order: magic, version, the schema, each record's values behind null
 * marks, then a CRC-32 of all of it. decode checks that checksum before reading anything, then
 * walks the same order with a Reader against the fields of a given table and accepts only an exact
 * schema match. load and save wrap the two with file access, and load always replaces the table's
 * content.
 */
#include "ErrorsFile.h"

#include "SafeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstring>

namespace {
// The eight bytes every file opens with; decode refuses data that does not start with them.
constexpr char magic[8] = {'S', 'C', 'R', 'V', 'E', 'R', 'R', 'S'};
// Byte size of the trailing CRC-32, stored as a little-endian quint32.
constexpr qsizetype checksumSize = 4;

} // namespace

quint32 ErrorsFile::checksum(const char* data, qsizetype size)
{
    // zlib's CRC-32 runs several bytes a step; a save checks the whole list.
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(data);
    while (size > 0) {
        // zlib's crc32 takes its length as uInt, so the buffer is fed in pieces of at most 2^30
        // bytes; a 2.5 GiB list would go as 1 GiB, 1 GiB and 0.5 GiB, chained through crc.
        const auto chunk = static_cast<uInt>(qMin<qsizetype>(size, 1 << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return static_cast<quint32>(crc);
}

namespace {

// Collects the file in out, each number little-endian so the layout does not depend on the host.
class Writer
{
public:
    void bytes(const char* data, qsizetype size) { out.append(data, size); }
    template <typename T> void number(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        out.append(buffer, sizeof(T));
    }
    // The prefix counts UTF-8 bytes, not characters: "é" writes a length of 2. shortLength picks a
    // one-byte prefix (field names) over a four-byte one (values).
    void text(const QString& value, bool shortLength)
    {
        const QByteArray utf8 = value.toUtf8();
        if (shortLength)
            number<quint8>(static_cast<quint8>(utf8.size()));
        else
            number<quint32>(static_cast<quint32>(utf8.size()));
        out.append(utf8);
    }

    QByteArray out;
};

// Every read checks the bytes left first; the first failure sticks.
class Reader
{
public:
    Reader(const char* data, qsizetype size)
        : data(data)
        , left(size)
    {
    }
    bool ok() const { return sound; }
    qsizetype remaining() const { return left; }

    template <typename T> T number()
    {
        if (!take(sizeof(T)))
            return T();
        // take has already moved data past the value, so the value starts sizeof(T) bytes back.
        return qFromLittleEndian<T>(data - sizeof(T));
    }
    QString text(qsizetype size)
    {
        if (!take(size))
            return QString();
        // Stateless decoding with hasError checked: bytes that are not valid UTF-8 fail the whole
        // read.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString value = decoder(QByteArrayView(data - size, size));
        if (decoder.hasError())
            sound = false;
        return value;
    }
    bool expect(const char* bytes, qsizetype size)
    {
        if (!take(size) || std::memcmp(data - size, bytes, static_cast<size_t>(size)) != 0)
            sound = false;
        return sound;
    }
    void fail() { sound = false; }

private:
    // Once sound is false every later take fails and reads return default values, so a run of
    // reads can be checked with one ok() afterwards.
    bool take(qsizetype size)
    {
        if (!sound || size < 0 || size > left) {
            sound = false;
            return false;
        }
        data += size;
        left -= size;
        return true;
    }

    const char* data;
    qsizetype left;
    bool sound = true;
};

// Fills the reason only when the caller passed somewhere to put it, and always yields false so
// callers can return it directly.
bool failWith(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

QByteArray ErrorsFile::encode(const MemTable& table)
{
    return encode(table.fields(), table.records());
}

// Each record writes exactly fields.size() values. record.value(i) gives an invalid QVariant past
// a short record's end, so missing values go out as nulls.
QByteArray ErrorsFile::encode(const QList<MemTable::Field>& fields, const QList<MemTable::Record>& records)
{
    Writer w;
    // Roughly the list's size, so the buffer grows seldom.
    qsizetype estimate = 1024;
    for (const MemTable::Record& record : records) {
        for (const QVariant& value : record)
            estimate += 8 + (value.typeId() == QMetaType::QString ? value.toString().size() * 2 : 4);
    }
    w.out.reserve(estimate);
    w.bytes(magic, sizeof(magic));
    w.number<quint16>(version);
    w.number<quint16>(static_cast<quint16>(fields.size()));
    for (const MemTable::Field& field : fields) {
        w.number<quint8>(static_cast<quint8>(field.kind));
        w.number<quint32>(static_cast<quint32>(field.size));
        w.text(field.name, true);
    }
    w.number<quint32>(static_cast<quint32>(records.size()));
    for (const MemTable::Record& record : records) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QVariant value = record.value(i);
            // Mark 1 means a value follows; mark 0 is a null with nothing after it.
            w.number<quint8>(value.isValid() ? 1 : 0);
            if (!value.isValid())
                continue;
            switch (fields.at(i).kind) {
            case MemTable::FieldKind::Text:
                w.text(value.toString(), false);
                break;
            case MemTable::FieldKind::Integer:
                w.number<qint32>(value.toInt());
                break;
            case MemTable::FieldKind::Boolean:
                w.number<quint8>(value.toBool() ? 1 : 0);
                break;
            }
        }
    }
    // The checksum covers every byte written before it, magic included.
    w.number<quint32>(checksum(w.out.constData(), w.out.size()));
    return w.out;
}

bool ErrorsFile::decode(const QByteArray& data, const MemTable& schemaOf, QList<MemTable::Record>* records,
                        QString* error)
{
    if (data.size() < qsizetype(sizeof(magic)) + checksumSize)
        return failWith(error, QStringLiteral("too short"));
    const qsizetype body = data.size() - checksumSize;
    // A separate reader over just the last four bytes, so the main reader's bounds stop before the
    // checksum.
    Reader tail(data.constData() + body, checksumSize);
    if (tail.number<quint32>() != checksum(data.constData(), body))
        return failWith(error, QStringLiteral("checksum mismatch"));

    Reader r(data.constData(), body);
    if (!r.expect(magic, sizeof(magic)))
        return failWith(error, QStringLiteral("not an error list"));
    if (r.number<quint16>() != version || !r.ok())
        return failWith(error, QStringLiteral("unknown version"));

    const QList<MemTable::Field>& fields = schemaOf.fields();
    // The file's schema must match schemaOf's field for field: same count, kind, name and, except
    // for texts, size.
    if (r.number<quint16>() != fields.size())
        return failWith(error, QStringLiteral("different fields"));
    for (const MemTable::Field& field : fields) {
        const auto kind = r.number<quint8>();
        const auto size = r.number<quint32>();
        // Field names carry the one-byte length prefix written by text(..., true).
        const QString name = r.text(r.number<quint8>());
        // Texts were once kept to 2000 characters: a file of a smaller text size holds nothing ours cannot.
        const bool sizeFits
            = field.kind == MemTable::FieldKind::Text ? size <= quint32(field.size) : size == quint32(field.size);
        if (!r.ok() || kind != static_cast<quint8>(field.kind) || !sizeFits || name != field.name)
            return failWith(error, QStringLiteral("different fields"));
    }

    // Worked bound: with 70 bytes left and 7 fields, at most 10 records can fit, so a larger count
    // is refused before reserve.
    const quint32 count = r.number<quint32>();
    // Each record takes at least its null marks: a count beyond that is damage, not a reason to allocate.
    if (!r.ok() || count > quint64(r.remaining()) / quint64(fields.size()))
        return failWith(error, QStringLiteral("damaged record count"));
    QList<MemTable::Record> result;
    result.reserve(count);
    // Both loops stop at the first failed read; the failure is reported once, after the loop.
    for (quint32 n = 0; n < count && r.ok(); ++n) {
        MemTable::Record record(fields.size());
        for (qsizetype i = 0; i < fields.size() && r.ok(); ++i) {
            const auto mark = r.number<quint8>();
            if (mark == 0)
                continue;
            // Any mark other than 0 or 1 is damage.
            if (mark != 1) {
                r.fail();
                break;
            }
            switch (fields.at(i).kind) {
            case MemTable::FieldKind::Text:
                // The text is cut to this table's field size, the same rule setRecords applies.
                record[i] = MemTable::cutText(r.text(r.number<quint32>()), fields.at(i).size);
                break;
            case MemTable::FieldKind::Integer:
                record[i] = r.number<qint32>();
                break;
            case MemTable::FieldKind::Boolean: {
                const auto flag = r.number<quint8>();
                // A boolean byte other than 0 or 1 is damage.
                if (flag > 1)
                    r.fail();
                record[i] = flag == 1;
                break;
            }
            }
        }
        result.append(record);
    }
    if (!r.ok())
        return failWith(error, QStringLiteral("damaged record"));
    // Bytes left between the last record and the checksum are refused too.
    if (r.remaining() != 0)
        return failWith(error, QStringLiteral("unexpected bytes after the records"));
    // records is written only on full success; passing null just validates the data.
    if (records)
        *records = std::move(result);
    return true;
}

// Every path ends in setRecords, so a failed open, read or decode leaves the table empty rather
// than holding its previous content.
bool ErrorsFile::load(MemTable& table, const QString& path, QString* error)
{
    QFile file(path);
    QList<MemTable::Record> records;
    bool loaded = false;
    if (!file.open(QIODevice::ReadOnly)) {
        failWith(error, file.errorString());
    } else {
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            failWith(error, file.errorString());
        else
            loaded = data.isEmpty() || decode(data, table, &records, error);
    }
    table.setRecords(loaded ? records : QList<MemTable::Record>());
    return loaded;
}

QString ErrorsFile::save(const MemTable& table, const QString& path)
{
    return SafeFile::write(path, encode(table));
}
