/*
 * Keeps finished jobs under a "Jobs/" folder in the data folder. Each job has its own folder with
 * state, an optional chart tail, errors and a small index file in JobIndex's format. archive
 * writes everything into a dot-prefixed ".incoming-" folder, syncs it, then renames it to a name
 * built from the start time and title. list reads only the index files and sorts them, remove
 * renames a job to a ".deleted-" name before deleting it, and csv writes a job list as a
 * spreadsheet file. Writer and Reader are the little-endian byte helpers behind the index format.
 */
#include "JobArchive.h"

#include "ChartTail.h"
#include "ErrorsFile.h"
#include "FigureTexts.h"
#include "JobStore.h"
#include "MemTable.h"
#include "QualityScore.h"
#include "SafeFile.h"
#include "SaveWriter.h"
#include "SystemTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
constexpr char magic[8] = {'S', 'C', 'R', 'V', 'J', 'O', 'B', 'X'};
// titleRoom limits the title part of a folder name. titleBytes is the largest UTF-8 title an index
// may hold.
constexpr int titleRoom = 60;
constexpr int titleBytes = 4096;

class Writer
{
public:
    // Appends the value's sizeof(T) bytes in little-endian order.
    template <typename T> void number(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        out.append(buffer, sizeof(T));
    }
    // Stored as raw bits, so real() reads back exactly the same double.
    void real(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        number<quint64>(bits);
    }
    QByteArray out;
};

class Reader
{
public:
    explicit Reader(QByteArrayView data)
        : data(data)
    {
    }
    bool ok() const { return sound; }
    bool atEnd() const { return at == data.size(); }
    // After one short read, sound stays false and every later read returns zero. Callers can
    // therefore read all fields and check ok() once.
    template <typename T> T number()
    {
        if (!sound || data.size() - at < qsizetype(sizeof(T))) {
            sound = false;
            return T();
        }
        const T value = qFromLittleEndian<T>(data.data() + at);
        at += sizeof(T);
        return value;
    }
    double real()
    {
        const quint64 bits = number<quint64>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QByteArrayView bytes(qsizetype size)
    {
        // A negative size fails as well.
        if (!sound || size < 0 || data.size() - at < size) {
            sound = false;
            return {};
        }
        const QByteArrayView view = data.sliced(at, size);
        at += size;
        return view;
    }

private:
    QByteArrayView data;
    qsizetype at = 0;
    bool sound = true;
};

QDateTime fromOle(double ole)
{
    // Days since 30 December 1899, local time; outside any sensible range the epoch itself.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // The negated test also rejects NaN. Example: 1.5 gives the epoch plus 36 hours, noon on the
    // second day.
    if (!(ole > 0 && ole < 2958466))
        return epoch;
    // Adding 0.5 rounds to the nearest millisecond instead of truncating.
    return epoch.addMSecs(static_cast<qint64>(ole * 86400000.0 + 0.5));
}

double toOle(const QDateTime& when)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // The inverse of fromOle, in local time and without rounding.
    return static_cast<double>(epoch.msecsTo(when)) / 86400000.0;
}

// The rename of a folder lasts once the folder holding it is synced.
void syncFolder(const QString& path)
{
#ifdef Q_OS_WIN
    // NTFS journals the rename itself; a folder cannot be opened for syncing there.
    Q_UNUSED(path);
#else
    // Failure to open the folder is ignored, and the rename then proceeds unsynced.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#endif
}

QString csvField(QString value)
{
    // A document title comes from another program's window: never let a spreadsheet run it as a formula.
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // The apostrophe is in this list, so a value that received the guard prefix is always quoted.
    // Example: =SUM(A1) becomes "'=SUM(A1)".
    if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\''))) {
        value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

// Partial minutes are dropped and negatives count as zero. Example: 3725 s is 62 minutes, giving
// "1:02".
QString hoursMinutes(qint32 seconds)
{
    const qint32 minutes = qMax(0, seconds) / 60;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// Layout: magic, version, title length (16 bits), UTF-8 title, start and archive times as doubles,
// five 32-bit counts, penalty and score as 64-bit values, then a CRC-32 of all before.
QByteArray JobIndex::encode(const ArchivedJob& job)
{
    Writer w;
    w.out.append(magic, sizeof(magic));
    w.number<quint16>(version);
    // Window titles are short; whole characters only, so the index always reads back.
    const QByteArray title = MemTable::cutText(job.title, titleBytes / 4).toUtf8();
    w.number<quint16>(static_cast<quint16>(title.size()));
    w.out.append(title);
    w.real(job.startTime);
    w.real(job.archivedAt);
    w.number<qint32>(job.currSec);
    w.number<qint32>(job.workSec);
    w.number<qint32>(job.cnt);
    w.number<qint32>(job.planCnt);
    w.number<qint32>(job.errors);
    w.number<qint64>(job.penalty);
    w.number<qint64>(job.scoreHundredths);
    w.number<quint32>(ErrorsFile::checksum(w.out.constData(), w.out.size()));
    return w.out;
}

std::optional<ArchivedJob> JobIndex::decode(const QByteArray& data)
{
    // Anything shorter than the magic plus the CRC cannot be an index.
    if (data.size() < qsizetype(sizeof(magic)) + 4)
        return std::nullopt;
    const qsizetype body = data.size() - 4;
    // Byte by byte: no pointer arithmetic on what may be Qt's shared empty array.
    quint32 stored = 0;
    // Assembles the little-endian CRC from the last four bytes.
    for (qsizetype i = 3; i >= 0; --i)
        stored = (stored << 8) | static_cast<uchar>(data.at(body + i));
    if (stored != ErrorsFile::checksum(data.constData(), body))
        return std::nullopt;
    // The reader sees only the bytes before the CRC, so atEnd confirms that the fields consumed
    // the body exactly.
    Reader r(QByteArrayView(data.constData(), body));
    if (r.bytes(sizeof(magic)) != QByteArrayView(magic, sizeof(magic)) || r.number<quint16>() != version)
        return std::nullopt;
    ArchivedJob job;
    const quint16 titleSize = r.number<quint16>();
    if (titleSize > titleBytes)
        return std::nullopt;
    const QByteArrayView title = r.bytes(titleSize);
    // A byte order mark at the start is a character of the title like any other.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    job.title = utf8(title);
    // Invalid UTF-8 in the title rejects the whole index.
    if (utf8.hasError())
        return std::nullopt;
    job.startTime = r.real();
    job.archivedAt = r.real();
    job.currSec = r.number<qint32>();
    job.workSec = r.number<qint32>();
    job.cnt = r.number<qint32>();
    job.planCnt = r.number<qint32>();
    job.errors = r.number<qint32>();
    job.penalty = r.number<qint64>();
    job.scoreHundredths = r.number<qint64>();
    // A score of -1 is allowed and means no score; csv leaves it empty. Anything lower is
    // rejected, as is a negative error count.
    if (!r.ok() || !r.atEnd() || job.errors < 0 || job.scoreHundredths < -1)
        return std::nullopt;
    return job;
}

JobArchive::JobArchive(const QString& dataFolder)
    : archiveRoot(dataFolder + QStringLiteral("Jobs/"))
{
}

bool JobArchive::worthKeeping(bool docSelected, qint32 cnt, int errors)
{
    // A job needs a selected document and either a non-zero count (of either sign) or at least one
    // error.
    return docSelected && (cnt != 0 || errors > 0);
}

// Letters, digits, marks and the listed punctuation are kept; everything else becomes '_'.
// Example: "Report: Q1/Q2" becomes "Report_ Q1_Q2".
QString JobArchive::safeTitle(const QString& title)
{
    QString safe;
    for (const QChar c : title) {
        if (c.isLetterOrNumber() || c.isMark() || QStringLiteral(" -_.,()[]").contains(c))
            safe += c;
        else if (c.isSurrogate())
            safe += c; // letters beyond the BMP (CJK extensions) come as pairs; a lone half is cut below
        else
            safe += QLatin1Char('_');
    }
    // Only spaces survive as whitespace, so this collapses runs of spaces and trims both ends
    // before the cut.
    safe = safe.simplified();
    safe = MemTable::cutText(safe, titleRoom);
    // No hidden names, and nothing Windows refuses at the end of a name.
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    // The cut can leave half of a surrogate pair. Any half without its partner becomes '_'.
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const bool pairStart = safe.at(i).isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate();
        if (pairStart)
            ++i;
        else if (safe.at(i).isSurrogate())
            safe[i] = QLatin1Char('_');
    }
    // An empty result, for example from a title made only of dots, becomes "job".
    return safe.isEmpty() ? QStringLiteral("job") : safe;
}

QString JobArchive::folderName(double startTime, const QString& title)
{
    // The fixed-width timestamp first makes the name order of folders follow their start times.
    return fromOle(startTime).toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') + safeTitle(title);
}

QString JobArchive::archive(const JobSnapshot& snapshot, ArchivedJob summary, QString* name)
{
    if (!QDir().mkpath(archiveRoot))
        return QStringLiteral("Cannot make the folder %1").arg(archiveRoot);
    // Restricts the archive root to its owner each time a job is archived.
    QFile::setPermissions(archiveRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Written under a hidden name first; the list never shows it, and the next archiving clears it.
    const QString incoming = archiveRoot + QStringLiteral(".incoming-%1").arg(QRandomGenerator::global()->generate());
    if (!QDir().mkpath(incoming))
        return QStringLiteral("Cannot make the folder %1").arg(incoming);
    // On any failure, the half-written folder is deleted before the error is returned.
    auto fail = [&incoming](const QString& error) {
        QDir(incoming).removeRecursively();
        return error;
    };
    const QString folder = incoming + QLatin1Char('/');
    // Files are written in a fixed order: state, then the chart tail only when the chart exceeds
    // the record, then errors, and the index last. Each write runs only if every earlier one
    // succeeded.
    QString error = SafeFile::write(folder + JobStore::stateFileName(), snapshot.state);
    const QByteArray tail = ChartTail::encode(snapshot.startTime, snapshot.chart);
    if (error.isEmpty() && !tail.isEmpty())
        error = SafeFile::write(folder + ChartTail::fileName(), tail);
    if (error.isEmpty())
        error = SafeFile::write(folder + JobStore::errorsFileName(),
                                ErrorsFile::encode(snapshot.fields, snapshot.errors));
    // The archive time is always stamped now; whatever the caller set is overwritten.
    summary.archivedAt = toOle(QDateTime::currentDateTime());
    if (error.isEmpty())
        error = SafeFile::write(folder + indexFileName(), JobIndex::encode(summary));
    if (!error.isEmpty())
        return fail(error);
    // Syncs the files' entries before the rename makes the folder visible.
    syncFolder(incoming);

    // Two jobs of the same second and title get a number.
    const QString base = folderName(summary.startTime, summary.title);
    QString target = base;
    // A taken name gets "-2", then "-3", and so on, until a free one is found.
    for (int n = 2; QFileInfo::exists(archiveRoot + target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QDir().rename(incoming, archiveRoot + target))
        return fail(QStringLiteral("Cannot move the job into the archive"));
    // Syncs the root so the rename survives a crash.
    syncFolder(archiveRoot);
    // What an earlier kill left half-written.
    const QStringList leftovers
        = QDir(archiveRoot)
              .entryList({QStringLiteral(".incoming-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // The new job already has its final name, so only older incoming folders match here. Failures
    // to remove them are ignored.
    for (const QString& leftover : leftovers)
        QDir(archiveRoot + leftover).removeRecursively();
    if (name)
        *name = target;
    return QString();
}

QList<ArchivedJob> JobArchive::list() const
{
    QList<ArchivedJob> jobs;
    // Dot-prefixed incoming and deleted folders are not listed on Unix, where QDir treats them as
    // hidden.
    const QStringList names = QDir(archiveRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    jobs.reserve(names.size());
    for (const QString& name : names) {
        QFile file(folderOf(name) + indexFileName());
        std::optional<ArchivedJob> job;
        // An index is small; anything large is not one.
        if (file.open(QIODevice::ReadOnly) && file.size() < 65536)
            job = JobIndex::decode(file.readAll());
        if (!job) {
            job.emplace();
            job->damaged = true;
        }
        job->name = name;
        jobs.append(*job);
    }
    // Newest first: by the job's start, then by when it was archived; damaged entries last, by name.
    std::stable_sort(jobs.begin(), jobs.end(), [](const ArchivedJob& a, const ArchivedJob& b) {
        if (a.damaged != b.damaged)
            return b.damaged;
        if (a.damaged)
            return a.name > b.name;
        if (a.startTime != b.startTime)
            return a.startTime > b.startTime;
        return a.archivedAt > b.archivedAt;
    });
    return jobs;
}

QString JobArchive::remove(const QString& name)
{
    // Refuses an empty name, one containing '/', and dot-prefixed names, which include "." and
    // ".." and the hidden working folders.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Not an archived job");
    // Out of sight first, so a kill while deleting never leaves half a job in the list.
    const QString doomed = archiveRoot + QStringLiteral(".deleted-%1").arg(QRandomGenerator::global()->generate());
    if (!QDir().rename(archiveRoot + name, doomed))
        return QStringLiteral("Cannot remove %1").arg(name);
    // Success is reported once the rename is done; whether the deletion finishes is not checked.
    QDir(doomed).removeRecursively();
    return QString();
}

QByteArray JobArchive::csv(const QList<ArchivedJob>& jobs, Language language)
{
    const QStringList& header = SystemTexts::of(language).archiveColumns;
    QStringList headerFields;
    for (const QString& field : header)
        headerFields.append(csvField(field));
    QString out = headerFields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    const QString point = QStringLiteral(".");
    // A fixed "." decimal point keeps numbers stable regardless of the language.
    const FigureTexts texts(language, point);
    for (const ArchivedJob& job : jobs) {
        // Damaged entries are skipped, since their figures were never read.
        if (job.damaged)
            continue;
        // Only free text passes through csvField. Numbers, times and the date cannot contain a
        // comma, quote or line break.
        const QStringList row = {
            csvField(job.title),
            fromOle(job.startTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            QString::number(job.planCnt),
            hoursMinutes(job.workSec),
            QString::number(job.cnt),
            csvField(texts.depth(JobFigures::revisionDepth(job.cnt, job.planCnt))),
            csvField(texts.speed(JobFigures::revisionSpeed(job.planCnt, job.currSec))),
            QString::number(job.errors),
            job.scoreHundredths < 0 ? QString() : QualityScore::hundredthsText(job.scoreHundredths, point),
        };
        out += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // With a byte order mark, so spreadsheets read the Cyrillic and CJK titles as UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}
