/*
 * Reads and writes the chart tail file. encode keeps only the points past
 * StateRecord::chartCapacity behind a 26-byte header: 8 magic bytes, version, start-time bits,
 * head CRC and count, at offsets 0, 8, 10, 18 and 22. A CRC-32 of everything before it comes last.
 * decode accepts a tail only if every one of these checks passes against the caller's start time
 * and record head.
 */
#include "ChartTail.h"

#include "ErrorsFile.h"
#include "StateRecord.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr char magic[8] = {'S', 'C', 'R', 'V', 'C', 'H', 'R', 'T'};
constexpr qsizetype headerSize = sizeof(magic) + 2 + 8 + 4 + 4;
constexpr qsizetype checksumSize = 4;

// Raw bits of the double, so a copied value matches exactly, while 0.0 and -0.0 would not match.
quint64 bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The values are serialised little-endian, exactly as stored, so encode's CRC over the first room
// points equals decode's CRC over a head of the same values.
quint32 headChecksum(const QList<qint32>& chart, qsizetype n)
{
    QByteArray bytes(n * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        qToLittleEndian<qint32>(chart.at(i), bytes.data() + 4 * i);
    return ErrorsFile::checksum(bytes.constData(), bytes.size());
}
} // namespace

QByteArray ChartTail::encode(double startTime, const QList<qint32>& chart)
{
    const qsizetype room = StateRecord::chartCapacity;
    if (chart.size() <= room)
        return QByteArray();
    const qsizetype count = chart.size() - room;
    // For a chart three points past capacity, this allocates 26 + 12 + 4 = 42 bytes.
    QByteArray out(headerSize + 4 * count + checksumSize, Qt::Uninitialized);
    char* at = out.data();
    std::memcpy(at, magic, sizeof(magic));
    at += sizeof(magic);
    qToLittleEndian<quint16>(version, at);
    at += 2;
    qToLittleEndian<quint64>(bitsOf(startTime), at);
    at += 8;
    qToLittleEndian<quint32>(headChecksum(chart, room), at);
    at += 4;
    qToLittleEndian<quint32>(static_cast<quint32>(count), at);
    at += 4;
    for (qsizetype i = 0; i < count; ++i, at += 4)
        qToLittleEndian<qint32>(chart.at(room + i), at);
    // The trailing CRC covers the header and all values.
    qToLittleEndian<quint32>(ErrorsFile::checksum(out.constData(), at - out.constData()), at);
    return out;
}

std::optional<QList<qint32>> ChartTail::decode(const QByteArray& data, double startTime, const QList<qint32>& head)
{
    // The head must be exactly the record's capacity, and data too short to hold a header and a
    // CRC is rejected.
    if (data.size() < headerSize + checksumSize || head.size() != StateRecord::chartCapacity)
        return std::nullopt;
    const char* bytes = data.constData();
    const qsizetype body = data.size() - checksumSize;
    // The CRC is checked before any field is trusted.
    if (qFromLittleEndian<quint32>(bytes + body) != ErrorsFile::checksum(bytes, body))
        return std::nullopt;
    if (std::memcmp(bytes, magic, sizeof(magic)) != 0 || qFromLittleEndian<quint16>(bytes + 8) != version)
        return std::nullopt;
    // Compared bit for bit: the start time is copied, never computed.
    if (qFromLittleEndian<quint64>(bytes + 10) != bitsOf(startTime))
        return std::nullopt;
    if (qFromLittleEndian<quint32>(bytes + 18) != headChecksum(head, head.size()))
        return std::nullopt;
    const quint32 count = qFromLittleEndian<quint32>(bytes + 22);
    // The count must be non-zero and equal the number of whole 4-byte values between the header
    // and the CRC.
    if (count == 0 || qsizetype(count) != (body - headerSize) / 4 || (body - headerSize) % 4 != 0)
        return std::nullopt;
    QList<qint32> tail;
    tail.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        tail.append(qFromLittleEndian<qint32>(bytes + headerSize + 4 * qsizetype(i)));
    return tail;
}
