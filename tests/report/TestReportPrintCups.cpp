// Printing the report from its preview to a real CUPS server: a private cupsd with a queue that prints to a file
// through CUPS's own PDF filter, reached through Qt's CUPS print support and its real print dialog.
#include "ReportPreview.h"

#include "ReportFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <csignal>
#include <sys/prctl.h>

namespace {

// True only when the file opens for writing and every byte is written.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// id and title come from the job list, while media and copies come from a separate attribute
// query; empty and 0 mean the server returned no such attribute.
struct Job
{
    int id = 0;
    QString title;
    QString media;
    int copies = 0;
};

// Every job the server knows, finished or not, with the attributes the test looks at.
QList<Job> jobs(const QString& queue)
{
    // For each job on the queue it sends an IPP Get-Job-Attributes request for that job id to the
    // server root and reads media and copies; the job list is freed with the same count it was
    // fetched with.
    QList<Job> result;
    cups_job_t* list = nullptr;
    // CUPS_WHICHJOBS_ALL includes completed jobs, so a job that has already printed is still
    // counted; 0 for myjobs lists the jobs of every user.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        Job job{list[i].id, QString::fromUtf8(list[i].title), {}, 0};
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", list[i].id);
        // cupsDoRequest takes ownership of request and frees it, so only the response is deleted
        // here.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        // IPP_TAG_ZERO matches any value tag, so media is found whatever tag the server used for
        // it.
        if (ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO))
            job.media = QString::fromUtf8(ippGetString(media, 0, nullptr));
        if (ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
            job.copies = ippGetInteger(copies, 0);
        ippDelete(response);
        result.append(job);
    }
    cupsFreeJobs(count, list);
    return result;
}

// Searches every queue (a null name) and returns the job's state, or 0 when no job has that id;
// the test polls this until the job completes.
int jobState(int id)
{
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i) {
        if (list[i].id == id)
            state = list[i].state;
    }
    cupsFreeJobs(count, list);
    return state;
}

// Returns the text after "key:" on pdfinfo's output, trimmed, or an empty string on a 30-second
// time-out or when the key is absent. For example, the line "Pages:          4" with key Pages
// gives "4".
QString pdfInfo(const QString& pdf, const QString& key)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000))
        return {};
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

// Answers the print dialog as a user would: checks the printer it offers, sets the copies, presses Print.
void answerPrintDialog(QString* offered, int copies)
{
    // Runs from the event loop while the dialog's exec blocks the print action; until the dialog
    // is the active modal widget, it tries again every 50 ms. Widgets it cannot find by name leave
    // offered empty or the copies unchanged, and with no OK button the dialog is rejected so the
    // test cannot hang.
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
        // Captures offered and copies by value, so the retry does not depend on this call's frame.
        QTimer::singleShot(50, [=] { answerPrintDialog(offered, copies); });
        return;
    }
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
        *offered = printers->currentText();
    if (auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("copies")))
        spin->setValue(copies);
    QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
    if (buttons && buttons->button(QDialogButtonBox::Ok))
        buttons->button(QDialogButtonBox::Ok)->click();
    else
        dialog->reject();
}

} // namespace

// Runs a private cupsd for the whole test case; dir holds its configuration, spool and output, and
// output is the file the default queue writes to.
class TestReportPrintCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsToTheDefaultQueue();
    void refusedJobIsReported();

private:
    QTemporaryDir dir;
    QProcess cupsd;
    QString output;
};

void TestReportPrintCups::initTestCase()
{
    // Each prerequisite is checked first, with a message naming what provides it.
    QVERIFY(dir.isValid());
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    QVERIFY2(!daemon.isEmpty(), "cupsd is needed (cups, scripts/install-deps)");
    const QString ppd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
    QVERIFY2(QFileInfo::exists(ppd), "the generic PDF printer driver is needed (cups-filters, scripts/install-deps)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "pdfinfo is needed");

    // Run as root, cupsd runs its filters as the unprivileged "lp", which must reach the spool.
    QFile::setPermissions(dir.path(),
                          QFile::permissions(dir.path()) | QFile::ExeGroup | QFile::ExeOther | QFile::ReadGroup
                              | QFile::ReadOther);
    const QString root = dir.path();
    // Every folder named in the configuration below must exist before cupsd starts; mkpath also
    // creates the parents.
    for (const char* sub : {"conf/ppd", "spool/tmp", "cache", "state", "log", "out", "home"})
        QVERIFY(QDir(root).mkpath(QString::fromLatin1(sub)));
    const QString socket = root + QStringLiteral("/cups.sock");
    output = root + QStringLiteral("/out/job.pdf");
    // The server listens only on a Unix socket inside the temporary folder, with no web interface,
    // no browsing, no authentication and every request allowed.
    QVERIFY(writeFile(root + QStringLiteral("/conf/cupsd.conf"),
                      QStringLiteral("Listen %1\n"
                                     "LogLevel info\n"
                                     "WebInterface No\n"
                                     "Browsing No\n"
                                     "DefaultAuthType None\n"
                                     "<Location />\n"
                                     "  Order allow,deny\n"
                                     "  Allow all\n"
                                     "</Location>\n")
                          .arg(socket)
                          .toUtf8()));
    QVERIFY(writeFile(root + QStringLiteral("/conf/cups-files.conf"),
                      QStringLiteral("FileDevice Yes\n"
                                     "ServerRoot %1/conf\n"
                                     "RequestRoot %1/spool\n"
                                     "TempDir %1/spool/tmp\n"
                                     "CacheDir %1/cache\n"
                                     "StateDir %1/state\n"
                                     "ErrorLog %1/log/error_log\n"
                                     "AccessLog %1/log/access_log\n"
                                     "PageLog %1/log/page_log\n"
                                     "ServerBin /usr/lib/cups\n"
                                     "DataDir /usr/share/cups\n")
                          .arg(root)
                          .toUtf8()));
    // The default queue prints to a file through the PDF driver; the second no longer accepts jobs.
    QVERIFY(writeFile(root + QStringLiteral("/conf/printers.conf"),
                      QStringLiteral("<DefaultPrinter Reviewer>\n"
                                     "DeviceURI file://%1\n"
                                     "State Idle\n"
                                     "Accepting Yes\n"
                                     "Shared No\n"
                                     "</DefaultPrinter>\n"
                                     "<Printer Closed>\n"
                                     "DeviceURI file://%1.closed\n"
                                     "State Idle\n"
                                     "Accepting No\n"
                                     "Shared No\n"
                                     "</Printer>\n")
                          .arg(output)
                          .toUtf8()));
    // Both queues use the generic PDF driver, each under its queue's name; the Closed queue points
    // at output plus ".closed", so it can never touch job.pdf.
    QVERIFY(QFile::copy(ppd, root + QStringLiteral("/conf/ppd/Reviewer.ppd")));
    QVERIFY(QFile::copy(ppd, root + QStringLiteral("/conf/ppd/Closed.ppd")));

    // Merged channels let the time-out message below show everything the server printed.
    cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes when the test goes, also when the test is killed on a time-out.
    cupsd.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground so QProcess owns it; -c and -s name the two configuration
    // files written above.
    cupsd.start(daemon,
                {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"),
                 QStringLiteral("-s"), root + QStringLiteral("/conf/cups-files.conf")});
    QVERIFY2(cupsd.waitForStarted(), qPrintable(cupsd.errorString()));
    // The socket file appears once cupsd listens; it can take up to 20 s to appear.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(socket), cupsd.readAll().constData(), 20000);

    // This program and Qt's print support talk to the private server only, with no user's or system's options.
    qputenv("CUPS_SERVER", socket.toUtf8());
    qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    cups_dest_t* dests = nullptr;
    // Polls until both queues from printers.conf are listed. On a time-out the macro leaves the
    // test, so the free runs only after two destinations were seen.
    QTRY_VERIFY_WITH_TIMEOUT(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests) == 2, 20000);
    cupsFreeDests(2, dests);
}

void TestReportPrintCups::cleanupTestCase()
{
    // SIGTERM first, then a kill after 10 s; the last wait collects the exited process.
    if (cupsd.state() != QProcess::NotRunning) {
        cupsd.terminate();
        if (!cupsd.waitForFinished(10000))
            cupsd.kill();
        cupsd.waitForFinished(5000);
    }
}

// 40 rows make at least two pages. askPrint is left as the preview sets it, and the test expects
// the real print dialog, answered by answerPrintDialog.
void TestReportPrintCups::printsToTheDefaultQueue()
{
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(
        ReportFixture::input(Language::English, ReportFixture::shortRows(40)), nullptr, dir.path() + u'/'));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    const qsizetype pages = preview->document().pages.size();
    QVERIFY2(pages >= 2, "a report of more than one page");
    QStringList errors;
    preview->showError = [&](const QString& message) {
        errors.append(message);
    };

    // The real print dialog, offering the server's default queue; two copies chosen there.
    QString offered;
    // Queued with a zero delay, so it runs inside the dialog's own event loop once the print
    // action has opened it.
    QTimer::singleShot(0, [&] { answerPrintDialog(&offered, 2); });
    preview->printAction->trigger();
    // The dialog must offer the queue declared as DefaultPrinter.
    QCOMPARE(offered, QStringLiteral("Reviewer"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));

    // CUPS received one job: the report's title, A4, two copies, and printed all pages of each.
    QList<Job> received = jobs(QStringLiteral("Reviewer"));
    // Counting jobs in every state finds the job even if it has already finished.
    QCOMPARE(received.size(), 1);
    const Job job = received.first();
    QCOMPARE(job.title, preview->document().title);
    QVERIFY2(job.media.contains(QStringLiteral("a4"), Qt::CaseInsensitive), qPrintable(job.media));
    QCOMPARE(job.copies, 2);
    // Waits up to 60 s for the filters to finish writing the file.
    QTRY_COMPARE_WITH_TIMEOUT(jobState(job.id), int(IPP_JSTATE_COMPLETED), 60000);
    QVERIFY(QFileInfo::exists(output));
    // The file must hold both copies: for example, 3 report pages printed twice give 6 PDF pages.
    QCOMPARE(pdfInfo(output, QStringLiteral("Pages")).toInt(), pages * 2);
    QVERIFY2(pdfInfo(output, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
             qPrintable(pdfInfo(output, QStringLiteral("Page size"))));
}

// The Closed queue is set to Accepting No, so submission fails. The Russian preview must report
// one message that names the queue and ends with the server's reason, and no job may be recorded
// on that queue.
void TestReportPrintCups::refusedJobIsReported()
{
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(
        ReportFixture::input(Language::Russian, ReportFixture::shortRows(2)), nullptr, dir.path() + u'/'));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList errors;
    preview->showError = [&](const QString& message) {
        errors.append(message);
    };
    // The hook skips the dialog and points the printer straight at the closed queue.
    preview->askPrint = [](QPrinter* printer) {
        printer->setPrinterName(QStringLiteral("Closed"));
        return true;
    };
    preview->printAction->trigger();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("Принтер «Closed» не принял задание: ")),
             qPrintable(errors.first()));
    // The text after the prefix comes from CUPS, and the test expects it to mention "not
    // accepting".
    QVERIFY2(errors.first().contains(QStringLiteral("not accepting"), Qt::CaseInsensitive), qPrintable(errors.first()));
    QVERIFY(jobs(QStringLiteral("Closed")).isEmpty());
}

QTEST_MAIN(TestReportPrintCups)
#include "TestReportPrintCups.moc"
