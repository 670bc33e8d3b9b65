// Saves a changing job and error list over and over, and kills that saving at random moments to show
// that both files always hold a whole save: the one before the kill or the one it was writing.
//
//   scrivlet-crashsaver --save <folder>            save iterations into <folder>/Scrivlet until killed
//   scrivlet-crashsaver --kills <n> [<folder>]     run the saver n times, SIGKILL each run at a random
//                                                  moment, check both files after every kill
//   scrivlet-crashsaver --archive <folder>         archive iterations into <folder>/Scrivlet/Jobs until killed
//   scrivlet-crashsaver --archive-kills <n>        the same killed n times: every archived job is whole
#include "Clock.h"
#include "ErrorsFile.h"
#include "JobArchive.h"
#include "QualitySettings.h"
#include "SaveWriter.h"
#include "StateRecord.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <optional>

namespace {
// Everything of save number i follows from i, so a file can be checked against what i would write.
void makeIteration(StoreFixture& f, qint32 i)
{
    Clock::setSource([i] { return 46000.25 + i / 86400.0; });
    JobState& job = f.job();
    f.tracker.figures().documentTitle = QStringLiteral("Документ %1 - 文档.docx").arg(i);
    job.cnt = i;
    job.planCnt = i * 7;
    job.language = static_cast<Language>(i % 2);
    job.docSelected = true;
    job.isRunning = i % 3 == 0;
    job.isPaused = i % 3 == 1;
    job.isComplete = i % 3 == 2;
    job.startTime = 46000.0;
    job.pauseTime = 46000.1 + i;
    job.pauseSec = i % 600;
    job.currSec = i % 5000;
    QList<qint32> chart;
    for (int k = 0; k < 1 + i % 300; ++k)
        chart.append((i + k) % 13);
    f.tracker.setSeries(chart);
    f.dm.cdsErrors->emptyDataSet();
    for (int k = 0; k < 1 + i % 5; ++k)
        f.addError(QStringLiteral("Save %1, error %2: ").arg(i).arg(k) + QString(300 + 50 * k, QChar(u'ж')), 1 + k);
}

struct Expected
{
    QByteArray state;
    QByteArray errors;
};

Expected expectedFor(qint32 i)
{
    StoreFixture f;
    makeIteration(f, i);
    return {StateRecord::encode(f.store.currentRecord()), ErrorsFile::encode(*f.dm.cdsErrors)};
}

QByteArray readFile(const QString& path, bool* exists)
{
    QFile file(path);
    *exists = file.open(QIODevice::ReadOnly);
    return *exists ? file.readAll() : QByteArray();
}

int save(const QString& folder)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    StoreFixture f;
    // Write the last save again first (the kill may have cut it before errors.dat), then go on.
    qint32 i = 0;
    bool exists = false;
    const QByteArray state = readFile(folder + QStringLiteral("/Scrivlet/state.dat"), &exists);
    if (const std::optional<StateRecord> record = StateRecord::decode(state))
        i = record->cnt - 1;
    // Through the writer thread, as the program saves; each save waited for, so a kill finds the pair
    // of files of one save or of the one before.
    f.store.setBackground(true);
    std::atomic<bool> failed = false;
    QObject::connect(
        &f.store.writer(), &SaveWriter::finished, &f.store.writer(),
        [&failed](const QString& error) {
            if (!error.isEmpty())
                failed = true;
        },
        Qt::DirectConnection);
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (;;) {
        makeIteration(f, ++i);
        f.store.SaveState();
        f.store.waitForSaves();
        if (failed)
            return 2;
    }
}

int archive(const QString& folder)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    StoreFixture f;
    std::fputs("archiving\n", stdout);
    std::fflush(stdout);
    for (qint32 i = 1;; ++i) {
        makeIteration(f, i + QRandomGenerator::global()->bounded(100000));
        if (!f.store.archive(QualitySettings()).isEmpty())
            return 2;
    }
}

// After a kill: every job in the archive is whole, the one being archived there whole or not at all.
QString checkArchive(const QString& folder, int& jobs)
{
    const JobArchive archive(folder + QStringLiteral("/Scrivlet/"));
    const QList<ArchivedJob> entries = archive.list();
    for (const ArchivedJob& entry : entries) {
        if (entry.damaged)
            return QStringLiteral("%1 is listed as damaged").arg(entry.name);
        StoreFixture scratch;
        const QString error = scratch.store.openFrom(archive.folderOf(entry.name));
        if (!error.isEmpty())
            return QStringLiteral("%1 does not open: %2").arg(entry.name, error);
        if (scratch.job().cnt != entry.cnt || scratch.dm.cdsErrors->recordCount() != entry.errors)
            return QStringLiteral("%1: its files and its index differ").arg(entry.name);
        const Expected files = expectedFor(entry.cnt);
        if (ErrorsFile::encode(*scratch.dm.cdsErrors) != files.errors)
            return QStringLiteral("%1: errors.dat is not the job's").arg(entry.name);
    }
    if (entries.size() < jobs)
        return QStringLiteral("the archive lost a job");
    jobs = static_cast<int>(entries.size());
    return QString();
}

int archiveKills(int count)
{
    QTemporaryDir temporary;
    QTextStream out(stdout);
    int jobs = 0;
    for (int run = 1; run <= count; ++run) {
        QProcess archiver;
        archiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        archiver.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--archive"), temporary.path()});
        if (!archiver.waitForReadyRead(10000)) {
            out << "run " << run << ": the archiver did not start\n";
            return 1;
        }
        QThread::usleep(QRandomGenerator::global()->bounded(1, 120000));
        archiver.kill();
        archiver.waitForFinished(10000);
        if (archiver.exitStatus() != QProcess::CrashExit) {
            out << "run " << run << ": the archiver ended by itself with " << archiver.exitCode() << "\n";
            return 1;
        }
        const QString fault = checkArchive(temporary.path(), jobs);
        if (!fault.isEmpty()) {
            out << "run " << run << ": " << fault << "\n";
            return 1;
        }
    }
    out << count << " kills while archiving, " << jobs << " whole jobs in the archive\n";
    return 0;
}

// After a kill: both files are whole, each from the save before the kill or the one it was writing.
QString check(const QString& folder, qint32& last)
{
    bool stateExists = false;
    bool errorsExists = false;
    const QByteArray state = readFile(folder + QStringLiteral("/Scrivlet/state.dat"), &stateExists);
    const QByteArray errors = readFile(folder + QStringLiteral("/Scrivlet/errors.dat"), &errorsExists);
    if (!stateExists)
        return errorsExists ? QStringLiteral("errors.dat without state.dat") : QString();
    const std::optional<StateRecord> record = StateRecord::decode(state);
    if (!record || state.size() != StateRecord::size)
        return QStringLiteral("state.dat does not load (%1 bytes)").arg(state.size());
    const qint32 s = record->cnt;
    if (s < last)
        return QStringLiteral("state.dat went back from save %1 to %2").arg(last).arg(s);
    const Expected now = expectedFor(s);
    if (state != now.state)
        return QStringLiteral("state.dat of save %1 is a mix").arg(s);
    // state.dat is written first: errors.dat is of the same save or of the one before.
    if (!errorsExists) {
        if (last != 0 || s != 1)
            return QStringLiteral("errors.dat missing after save %1").arg(s);
    } else if (errors != now.errors && (s <= 1 || errors != expectedFor(s - 1).errors)) {
        StoreFixture table;
        QList<MemTable::Record> records;
        const bool loads = ErrorsFile::decode(errors, *table.dm.cdsErrors, &records);
        return QStringLiteral("errors.dat is neither of save %1 nor of the one before (%2)")
            .arg(s)
            .arg(loads ? QStringLiteral("loads") : QStringLiteral("does not load"));
    }
    last = s;
    return QString();
}

int kills(int count, QString folder)
{
    std::optional<QTemporaryDir> temporary;
    if (folder.isEmpty()) {
        temporary.emplace();
        folder = temporary->path();
    }
    QTextStream out(stdout);
    qint32 last = 0;
    QElapsedTimer timer;
    timer.start();
    for (int run = 1; run <= count; ++run) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save"), folder});
        if (!saver.waitForReadyRead(10000)) {
            out << "run " << run << ": the saver did not start\n";
            return 1;
        }
        // Some kills land before the first save of the run, most in the middle of one.
        QThread::usleep(QRandomGenerator::global()->bounded(1, 120000));
        saver.kill();
        saver.waitForFinished(10000);
        if (saver.exitStatus() != QProcess::CrashExit) {
            out << "run " << run << ": the saver ended by itself with " << saver.exitCode() << "\n";
            return 1;
        }
        const QString fault = check(folder, last);
        if (!fault.isEmpty()) {
            out << "run " << run << ": " << fault << "\n";
            return 1;
        }
    }
    out << count << " kills, last whole save " << last << ", " << timer.elapsed() << " ms\n";
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--save"))
        return save(args.at(2));
    if (args.size() >= 3 && args.at(1) == QLatin1String("--archive"))
        return archive(args.at(2));
    if (args.size() >= 3 && args.at(1) == QLatin1String("--archive-kills") && args.at(2).toInt() > 0)
        return archiveKills(args.at(2).toInt());
    if (args.size() >= 3 && (args.at(1) == QLatin1String("--kills") || args.at(1) == QLatin1String("--count"))) {
        bool ok = false;
        const int count = args.at(2).toInt(&ok);
        if (ok && count > 0)
            return kills(count, args.value(3));
    }
    std::fputs("usage: scrivlet-crashsaver --save <folder> | --kills <n> [<folder>]\n", stderr);
    return 64;
}
