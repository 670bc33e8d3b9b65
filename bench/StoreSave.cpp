// Save time of a job with 1,000 errors of realistic length against a plain write of the same bytes in
// the same run, and (with --prepare) the data folder the memory bench starts the program on.
//
//   scrivlet-bench-store [runs, default 30]
//   scrivlet-bench-store --prepare <XDG_DATA_HOME> [archived jobs]
#include "AnsiCodePage.h"
#include "ErrorsFile.h"
#include "FakeInputHooks.h"
#include "FakeJobHost.h"
#include "FakeWindowSystem.h"
#include "JobStore.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "QualitySettings.h"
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
#include <unistd.h>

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

void fillErrors(Tdm& dm, int count)
{
    QRandomGenerator random(42);
    MemTable& table = *dm.cdsErrors;
    for (int i = 0; i < count; ++i) {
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
}

struct Job
{
    FakeJobHost host;
    FakeInputHooks hooks;
    FakeWindowSystem windows;
    JobTracker tracker{host, hooks, windows};
    Tdm dm;
    JobStore store{tracker, dm, AnsiCodePage::system()};

    Job()
    {
        dm.createTables();
        fillErrors(dm, 1000);
        tracker.figures().documentTitle = QStringLiteral("Contract 2024-117 (RU-EN).docx - Writer");
        JobState& job = tracker.state();
        job.docSelected = true;
        job.isPaused = true;
        job.isComplete = false;
        job.cnt = 48211;
        QList<qint32> chart;
        for (int i = 0; i < 480; ++i)
            chart.append(i % 90);
        tracker.setSeries(chart);
    }
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The same bytes the plain way: open, write, close; and once more with an fsync, as durable as a save.
double plainWrite(const QString& path, const QByteArray& data, bool sync)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        return -1;
    file.flush();
    if (sync)
        ::fsync(file.handle());
    file.close();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--prepare")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(args.at(2)));
        Job job;
        // With a count, as many archived jobs of 5 errors beside it, for a start with a full archive.
        const QList<MemTable::Record> all = job.dm.cdsErrors->records();
        job.dm.cdsErrors->setRecords(all.first(5));
        for (int i = 0; i < args.value(3).toInt(); ++i) {
            job.tracker.state().startTime = 45000.0 + i / 24.0;
            if (!job.store.archive(QualitySettings()).isEmpty())
                return 1;
        }
        job.dm.cdsErrors->setRecords(all);
        const QString error = job.store.SaveState();
        std::printf("%s\n", error.isEmpty() ? "prepared" : qPrintable(error));
        return error.isEmpty() ? 0 : 1;
    }
    const int runs = qMax(3, args.value(1).toInt());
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
    Job job;
    job.store.SaveState();
    const QString folder = home.path() + QStringLiteral("/Scrivlet/");
    QByteArray bytes;
    for (const QString& name : {JobStore::stateFileName(), JobStore::errorsFileName()}) {
        QFile file(folder + name);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }

    QList<double> encodes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray encoded = ErrorsFile::encode(*job.dm.cdsErrors);
        encodes.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (encoded.isEmpty())
            return 1;
    }
    QList<double> saves;
    QList<double> plain;
    QList<double> plainSynced;
    QList<double> plainTwoSynced;
    for (int i = 0; i < runs; ++i) {
        // A change of the list first, or the save would rightly leave errors.dat as it is.
        MemTable& table = *job.dm.cdsErrors;
        table.setRecNo(i % table.recordCount());
        table.edit();
        table.setFieldValue(QStringLiteral("Comment"), QStringLiteral("checked %1").arg(i));
        table.post();
        QElapsedTimer timer;
        timer.start();
        if (!job.store.SaveState().isEmpty())
            return 1;
        saves.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        plain.append(plainWrite(folder + QStringLiteral("plain.bin"), bytes, false));
        plainSynced.append(plainWrite(folder + QStringLiteral("plain.bin"), bytes, true));
        // The same bytes as the save's two files, each made durable as the save makes them.
        plainTwoSynced.append(plainWrite(folder + QStringLiteral("plain-state.bin"), bytes.left(11368), true)
                              + plainWrite(folder + QStringLiteral("plain-errors.bin"), bytes.mid(11368), true));
    }
    std::printf("bytes per save: %lld (state.dat 11368, errors.dat %lld)\n", static_cast<long long>(bytes.size()),
                static_cast<long long>(bytes.size() - 11368));
    std::printf("save (two atomic files)   min %8.3f ms  median %8.3f ms\n",
                *std::min_element(saves.begin(), saves.end()), median(saves));
    std::printf("  of which encoding errors min %8.3f ms  median %8.3f ms\n",
                *std::min_element(encodes.begin(), encodes.end()), median(encodes));
    std::printf("plain write               min %8.3f ms  median %8.3f ms\n",
                *std::min_element(plain.begin(), plain.end()), median(plain));
    std::printf("plain write + fsync       min %8.3f ms  median %8.3f ms\n",
                *std::min_element(plainSynced.begin(), plainSynced.end()), median(plainSynced));
    std::printf("plain write of the two files, each + fsync  min %8.3f ms  median %8.3f ms\n",
                *std::min_element(plainTwoSynced.begin(), plainTwoSynced.end()), median(plainTwoSynced));
    std::printf("ratio save / two plain files + fsync (median): %.2f\n", median(saves) / median(plainTwoSynced));
    std::printf("ratio save / plain+fsync (median): %.2f\n", median(saves) / median(plainSynced));
    std::printf("ratio save / plain (median): %.2f\n", median(saves) / median(plain));
    return 0;
}
