// Fuzz target for the archive's job.idx reader: any bytes either fail whole or give a summary that is written
// back to the same bytes.
#include "ErrorsFile.h"
#include "JobArchive.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void roundTrip(const QByteArray& bytes)
{
    const std::optional<ArchivedJob> job = JobIndex::decode(bytes);
    if (!job)
        return;
    if (JobIndex::encode(*job) != bytes)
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
