#pragma once

#include "Language.h"

#include <QList>
#include <QString>

#include <optional>

struct JobSnapshot;

// One archived job as the Jobs list shows it: the summary kept in its index, or only its folder when damaged.
struct ArchivedJob
{
    QString name; // the folder inside the archive
    bool damaged = false;
    QString title;
    double startTime = 0; // OLE dates
    double archivedAt = 0;
    qint32 currSec = 0; // clock time since the start, pauses included
    qint32 workSec = 0; // time spent
    qint32 cnt = 0;
    qint32 planCnt = 0;
    qint32 errors = 0;
    qint64 penalty = 0;
    qint64 scoreHundredths = -1; // per 1,000 characters; -1 without a planned size
};

// job.idx: magic, version, the summary (title as UTF-8), CRC-32 of all before. Every length is checked.
class JobIndex
{
public:
    static constexpr quint16 version = 1;
    static QByteArray encode(const ArchivedJob& job);
    static std::optional<ArchivedJob> decode(const QByteArray& data);
};

// The archive of finished and replaced jobs in the data folder: one folder per job, named by its start date and
// time and a safe form of its title, holding the job's state.dat, errors.dat, chart.dat and its index. A folder
// is written whole under a hidden name and renamed into place, so a kill leaves it there whole or not at all.
class JobArchive
{
public:
    explicit JobArchive(const QString& dataFolder);

    static QString indexFileName() { return QStringLiteral("job.idx"); }
    // Only a job on a document with a keystroke or an error is worth keeping.
    static bool worthKeeping(bool docSelected, qint32 cnt, int errors);
    // The title as a part of a folder name on any file system: letters and digits of any script kept, at most
    // 60 characters, never empty.
    static QString safeTitle(const QString& title);
    static QString folderName(double startTime, const QString& title);

    QString root() const { return archiveRoot; }
    // Writes the snapshot's files and the summary; empty text on success, else what stopped it (nothing is left).
    QString archive(const JobSnapshot& snapshot, ArchivedJob summary, QString* name = nullptr);
    // Every entry, newest first (by start, then by archiving); a folder whose index does not load is listed as
    // damaged, after the others.
    QList<ArchivedJob> list() const;
    QString remove(const QString& name);
    QString folderOf(const QString& name) const { return archiveRoot + name + QLatin1Char('/'); }

    // The list for invoicing: document, date, size, time, keystrokes, depth, speed, errors, score.
    static QByteArray csv(const QList<ArchivedJob>& jobs, Language language);

private:
    QString archiveRoot;
};
