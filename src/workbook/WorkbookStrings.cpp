#include "WorkbookStrings.h"

#include "WorkbookStream.h"

#include <algorithm>

namespace {

struct Bucket
{
    quint32 streamOffset;
    quint16 recordOffset;
};

} // namespace

quint32 WorkbookStrings::add(const QString& text)
{
    ++references;
    // Names and short remarks repeat from row to row; long passages seldom do, and hashing them costs more
    // time than sharing them saves space.
    const bool shared = text.size() <= maxSharedLength;
    if (shared) {
        const auto found = indexes.constFind(text);
        if (found != indexes.cend())
            return *found;
    }
    const auto index = quint32(texts.size());
    texts.append(text);
    if (shared)
        indexes.insert(text, index);
    bytes += 3 + text.size() * (WorkbookStream::fitsCompressed(text) ? 1 : 2);
    return index;
}

qsizetype WorkbookStrings::byteSize() const
{
    // Each CONTINUE record adds a header and at most a flags byte; the index adds at most 128 entries.
    return 8 + bytes + (bytes / WorkbookStream::maxRecordData + 1) * 5 + 4 + 2 + 128 * 8;
}

void WorkbookStrings::write(WorkbookStream& stream) const
{
    // Readers use the index to find every n-th string without walking the table; it holds at most 128 entries
    // and so fits one record.
    const int perBucket = std::max<int>(8, int((texts.size() + 127) / 128));
    QList<Bucket> buckets;

    stream.begin(0x00FC);
    stream.u32(references);
    stream.u32(quint32(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        const bool wide = !WorkbookStream::fitsCompressed(text);
        const int charSize = wide ? 2 : 1;
        // A string's header (length and flags) never splits, and it starts where its first character fits too.
        if (stream.room() < 3 + (text.isEmpty() ? 0 : charSize))
            stream.continueRecord();
        if (i % perBucket == 0)
            buckets.append({quint32(stream.size()), quint16(stream.size() - stream.recordOffset())});
        stream.u16(quint16(text.size()));
        stream.u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype fits = std::min<qsizetype>(text.size() - done, stream.room() / charSize);
            // Readers decode each record's piece on its own, so a surrogate pair stays in one piece.
            if (fits > 0 && done + fits < text.size() && text[done + fits - 1].isHighSurrogate())
                --fits;
            if (fits == 0) {
                // The rest goes on in a CONTINUE record that repeats the flags byte; a UTF-16 unit never splits.
                stream.continueRecord();
                stream.u8(wide ? 1 : 0);
                continue;
            }
            stream.chars(QStringView(text).mid(done, fits), wide);
            done += fits;
        }
    }
    stream.end();

    stream.begin(0x00FF);
    stream.u16(quint16(perBucket));
    for (const Bucket& bucket : buckets) {
        stream.u32(bucket.streamOffset);
        stream.u16(bucket.recordOffset);
        stream.u16(0);
    }
    stream.end();
}
