/*
 * Writes BIFF8 records into a growing byte array: begin writes the type and a zero length and
 * remembers where the header starts, the value writers append little-endian bytes, and end patches
 * the real length. recordStart is -1 between records, so begin and end must alternate;
 * continueRecord ends one record and opens a CONTINUE record.
 */
#include "WorkbookStream.h"

#include <QSysInfo>
#include <QtEndian>

#include <cstring>

void WorkbookStream::begin(quint16 type)
{
    recordStart = data.size();
    u16(type);
    u16(0);
}

void WorkbookStream::end()
{
    // The length counts the bytes after the 4-byte header: a header at 100 with the stream at 110
    // gives 6. quint16 would wrap past 65535, so callers keep within room().
    const auto length = quint16(data.size() - recordStart - 4);
    qToLittleEndian(length, data.data() + recordStart + 2);
    recordStart = -1;
}

void WorkbookStream::continueRecord()
{
    end();
    begin(0x003C);
}

void WorkbookStream::u16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    data.append(bytes, 2);
}

void WorkbookStream::u32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    data.append(bytes, 4);
}

void WorkbookStream::f64(double value)
{
    quint64 bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    data.append(bytes, 8);
}

void WorkbookStream::patchU32(qsizetype offset, quint32 value)
{
    qToLittleEndian(value, data.data() + offset);
}

void WorkbookStream::chars(QStringView text, bool wide)
{
    const qsizetype start = data.size();
    if (!wide) {
        // Compressed text keeps only each unit's low byte, so the caller must have checked
        // fitsCompressed.
        data.resize(start + text.size());
        char* out = data.data() + start;
        for (const QChar c : text)
            *out++ = char(c.unicode());
        return;
    }
    data.resize(start + text.size() * 2);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // On little-endian hosts the UTF-16 units are already in file order and are copied at
        // once.
        std::memcpy(data.data() + start, text.utf16(), size_t(text.size()) * 2);
    } else {
        char* out = data.data() + start;
        for (const QChar c : text) {
            qToLittleEndian(c.unicode(), out);
            out += 2;
        }
    }
}

void WorkbookStream::shortString(QStringView text)
{
    // The cut counts UTF-16 units, and the length byte holds that count.
    text = text.left(255);
    const bool wide = !fitsCompressed(text);
    u8(quint8(text.size()));
    u8(wide ? 1 : 0);
    chars(text, wide);
}

void WorkbookStream::padTo(qsizetype bytes)
{
    // Appends zeros up to the given total size; a stream already that long is left as is.
    if (data.size() < bytes)
        data.append(bytes - data.size(), '\0');
}

bool WorkbookStream::fitsCompressed(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}
