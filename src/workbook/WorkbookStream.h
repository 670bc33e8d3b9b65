#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// A BIFF8 record stream being written: records are opened, filled with little-endian values and closed, and a
// record that would grow past the format's limit is carried on in CONTINUE records by the caller.
class WorkbookStream
{
public:
    // The most data one record may hold; more goes into CONTINUE records.
    static constexpr int maxRecordData = 8224;

    void begin(quint16 type);
    void end();
    // Closes the open record and opens a CONTINUE record in its place.
    void continueRecord();
    // Bytes still free in the open record.
    int room() const { return maxRecordData - int(data.size() - recordStart - 4); }
    // Offset of the open record's header in the stream.
    qsizetype recordOffset() const { return recordStart; }

    void u8(quint8 value) { data.append(char(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    // An IEEE 754 double, as number cells hold it.
    void f64(double value);
    // Characters as the format stores them: one byte each when compressed (all below U+0100), else UTF-16LE.
    void chars(QStringView text, bool wide);
    // A short string of at most 255 characters as sheet and font names use: length byte, flags byte, characters.
    void shortString(QStringView text);
    // Patches a 32-bit value already written at the given stream offset.
    void patchU32(qsizetype offset, quint32 value);

    qsizetype size() const { return data.size(); }
    void reserve(qsizetype bytes) { data.reserve(bytes); }
    const QByteArray& bytes() const { return data; }
    void padTo(qsizetype bytes);
    void append(const QByteArray& records) { data.append(records); }

    // Whether every character fits in one byte.
    static bool fitsCompressed(QStringView text);

private:
    QByteArray data;
    qsizetype recordStart = -1;
};
