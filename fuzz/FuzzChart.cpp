// Fuzz target for the chart.dat reader: any bytes either give no tail or a tail that, joined to its head and
// written again, gives back the same bytes.
#include "ChartTail.h"
#include "ErrorsFile.h"
#include "StateRecord.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// The head and the start time of the seeds' job (fuzz/corpus/chart).
constexpr double startTime = 46000.25;

const QList<qint32>& head()
{
    static const QList<qint32> values = [] {
        QList<qint32> list;
        for (int i = 0; i < StateRecord::chartCapacity; ++i)
            list.append(i % 97);
        return list;
    }();
    return values;
}

void roundTrip(const QByteArray& bytes)
{
    const std::optional<QList<qint32>> tail = ChartTail::decode(bytes, startTime, head());
    if (!tail)
        return;
    if (tail->isEmpty() || ChartTail::encode(startTime, head() + *tail) != bytes)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roundTrip(bytes);
    // Sealed with its own checksum, so the reader behind the checksum is reached too.
    if (bytes.size() >= 4) {
        QByteArray sealed = bytes;
        const qsizetype body = sealed.size() - 4;
        qToLittleEndian(ErrorsFile::checksum(sealed.constData(), body), sealed.data() + body);
        roundTrip(sealed);
    }
    return 0;
}
