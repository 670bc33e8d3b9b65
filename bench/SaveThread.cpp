// The interface thread's share of a save with the writer thread: the time SaveState takes on the calling
// thread (snapshot and hand-over) with 1,000 and 10,000 errors, against the whole save written on the calling
// thread as before; and an edit of the list while a write is under way (the copy it then makes). Then the job
// archive with 1,000 jobs: reading the list the Jobs window shows.
//
//   scrivlet-bench-savethread [runs, default 30]
#include "AnsiCodePage.h"
#include "FakeInputHooks.h"
#include "FakeJobHost.h"
#include "FakeWindowSystem.h"
#include "JobArchive.h"
#include "JobStore.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "QualitySettings.h"
#include "SaveWriter.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
const QStringList words = {
    QStringLiteral("the"),      QStringLiteral("contract"), QStringLiteral("shall"),     QStringLiteral("be"),
    QStringLiteral("signed"),   QStringLiteral("by"),       QStringLiteral("both"),      QStringLiteral("parties"),
    QStringLiteral("договор"),  QStringLiteral("вступает"), QStringLiteral("в"),         QStringLiteral("силу"),
    QStringLiteral("поставка"), QStringLiteral("товара"),   QStringLiteral("liability"), QStringLiteral("warranty"),
};

QString passage(QRandomGenerator& random, int length)
{
    QString text;
    while (text.size() < length)
        text += words.at(random.bounded(static_cast<int>(words.size()))) + QLatin1Char(' ');
    return text.left(length);
}

struct Job
{
    FakeJobHost host;
    FakeInputHooks hooks;
    FakeWindowSystem windows;
    JobTracker tracker{host, hooks, windows};
    Tdm dm;
    JobStore store{tracker, dm, AnsiCodePage::system()};

    explicit Job(int errors)
    {
        dm.createTables();
        QRandomGenerator random(42);
        MemTable& table = *dm.cdsErrors;
        for (int i = 0; i < errors; ++i) {
            table.append();
            table.setFieldValue(QStringLiteral("Source"), passage(random, 150 + random.bounded(350)));
            table.setFieldValue(QStringLiteral("Text"), passage(random, 150 + random.bounded(350)));
            table.setFieldValue(QStringLiteral("EditText"), passage(random, 150 + random.bounded(350)));
            table.setFieldValue(QStringLiteral("TypeErr"), 1 + random.bounded(7));
            table.setFieldValue(QStringLiteral("Severity"), 1 + random.bounded(4));
            table.setFieldValue(QStringLiteral("Repeat"), random.bounded(2) == 1);
            table.setFieldValue(QStringLiteral("Comment"), passage(random, random.bounded(120)));
            table.post();
        }
        tracker.figures().documentTitle = QStringLiteral("Contract 2024-117 (RU-EN).docx - Writer");
        JobState& job = tracker.state();
        job.docSelected = true;
        job.isPaused = true;
        job.isComplete = false;
        QList<qint32> chart;
        for (int i = 0; i < 480; ++i)
            chart.append(i % 90);
        tracker.setSeries(chart);
    }

    // What an Accept in edit mode does to the list.
    void changeOne(int run)
    {
        MemTable& table = *dm.cdsErrors;
        table.setRecNo(run % table.recordCount());
        table.edit();
        table.setFieldValue(QStringLiteral("Comment"), QStringLiteral("checked %1").arg(run));
        table.post();
    }
};

double ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void report(const char* what, QList<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-58s min %8.3f ms  median %8.3f ms  max %8.3f ms\n", what, values.first(),
                values.at(values.size() / 2), values.last());
}

bool measure(int errors, int runs)
{
    Job job(errors);
    std::printf("== %d errors\n", errors);
    QList<double> synchronous;
    for (int run = 0; run < runs; ++run) {
        job.changeOne(run);
        QElapsedTimer timer;
        timer.start();
        if (!job.store.SaveState().isEmpty())
            return false;
        synchronous.append(ms(timer));
    }
    job.store.setBackground(true);
    QList<double> handOver;
    QList<double> written;
    QList<double> editDuringWrite;
    for (int run = 0; run < runs; ++run) {
        job.changeOne(run);
        QElapsedTimer timer;
        timer.start();
        job.store.SaveState();
        handOver.append(ms(timer));
        // The reviewer's next change while the writer still holds the snapshot.
        QElapsedTimer edit;
        edit.start();
        job.changeOne(run + 1);
        editDuringWrite.append(ms(edit));
        job.store.waitForSaves();
        written.append(ms(timer));
    }
    report("before: whole save on the calling thread", synchronous);
    report("now: interface thread per save (snapshot + hand-over)", handOver);
    report("now: an edit of the list while that save is written", editDuringWrite);
    report("now: until the writer thread has it on disk", written);
    return true;
}
bool measureArchive(int jobs, int runs)
{
    Job job(5);
    std::printf("== archive of %d jobs\n", jobs);
    QList<double> archiving;
    for (int i = 0; i < jobs; ++i) {
        job.tracker.state().cnt = 100 + i;
        job.tracker.state().startTime = 46000.0 + i / 24.0;
        QElapsedTimer timer;
        timer.start();
        if (!job.store.archive(QualitySettings()).isEmpty())
            return false;
        archiving.append(ms(timer));
    }
    const JobArchive archive(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/Scrivlet/"));
    QList<double> listing;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (archive.list().size() != jobs)
            return false;
        listing.append(ms(timer));
    }
    report("archiving one job of 5 errors (all files synced)", archiving);
    report("reading the list of archived jobs", listing);
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = qMax(3, app.arguments().value(1).toInt() > 0 ? app.arguments().value(1).toInt() : 30);
    // On the disk the real data folder lives on.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(dataHome);
    QTemporaryDir home(dataHome + QStringLiteral("/scrivlet-bench-XXXXXX"));
    // Never the user's own data folder.
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(dataHome));
        return 1;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    for (int errors : {1000, 10000}) {
        if (!measure(errors, runs))
            return 1;
    }
    return measureArchive(1000, runs) ? 0 : 1;
}
