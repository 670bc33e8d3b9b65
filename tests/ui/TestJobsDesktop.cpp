// The job archive in the real main window on the private desktop: three documents chosen in a row keep the
// first two jobs in the archive; the Jobs list exports them as CSV and opens the first again, with its error
// list, as a stopped job whose report is made and exported; the job it replaced goes to the archive.
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "FakeWindowSystem.h"
#include "JobArchive.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "Tdm.h"
#include "TfErrorEdit.h"
#include "TfScrivlet.h"
#include "dialogs/JobsDialog.h"
#include "dialogs/StandardMessage.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The main window with the document chooser answered by the test.
class JobsWindow : public TfScrivlet
{
public:
    using TfScrivlet::TfScrivlet;
    bool chooseDocument(QString& title, quint64& window) override
    {
        title = next;
        window = 0;
        return true;
    }
    QString next;
};

const QStringList titles = {QStringLiteral("Contract A.docx - Writer"), QStringLiteral("Договор Б.docx - Writer"),
                            QStringLiteral("契約 C/2.docx - Writer")};
} // namespace

class TestJobsDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void threeDocumentsThenTheFirstAgain();
    void jobThatCannotBeArchivedStays();

private:
    void addErrorThroughEditor(const QString& source);
    QList<ArchivedJob> archived() const { return JobArchive(home.path() + QStringLiteral("/Scrivlet/")).list(); }

    QTemporaryDir home;
    QStringList messages;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<FakeWindowSystem> windows;
    std::unique_ptr<JobsWindow> window;
    std::unique_ptr<TfAbout> fAbout;
    std::unique_ptr<TfSelectApplication> fSelectApplication;
    std::unique_ptr<TfEditCnt> fEditCnt;
    std::unique_ptr<TfEditTime> fEditTime;
    std::unique_ptr<TfComment> fComment;
    std::unique_ptr<TfDialog> fDialog;
};

void TestJobsDesktop::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    StandardMessage::setHandler([this](const QString&, const QString& text) { messages.append(text); });
    dm = std::make_unique<Tdm>();
    windows = std::make_unique<FakeWindowSystem>();
    window = std::make_unique<JobsWindow>(*dm, *windows);
    fAbout = std::make_unique<TfAbout>();
    fSelectApplication = std::make_unique<TfSelectApplication>();
    fEditCnt = std::make_unique<TfEditCnt>();
    fEditTime = std::make_unique<TfEditTime>();
    fComment = std::make_unique<TfComment>();
    fDialog = std::make_unique<TfDialog>();
    window->setForms(
        {fAbout.get(), fSelectApplication.get(), fEditCnt.get(), fEditTime.get(), fComment.get(), fDialog.get()});
    window->Timer1->stop();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Localize(1);
}

void TestJobsDesktop::cleanupTestCase()
{
    StandardMessage::setHandler({});
    for (ReportPreview* preview : window->findChildren<ReportPreview*>())
        preview->close();
    window.reset();
}

void TestJobsDesktop::addErrorThroughEditor(const QString& source)
{
    window->Button8->click();
    auto* editor = dynamic_cast<TfErrorEdit*>(window->errorList->commands().fErrorEdit());
    QVERIFY(editor);
    editor->eSource->setPlainText(source);
    editor->lcbTypeErr->setCurrentIndex(1);
    editor->lcbSeverity->setCurrentIndex(3);
    editor->Button2->click();
    QVERIFY(!window->errorList->commands().fErrorEdit());
}

void TestJobsDesktop::threeDocumentsThenTheFirstAgain()
{
    JobTracker& job = window->tracker();
    for (int i = 0; i < titles.size(); ++i) {
        window->next = titles.at(i);
        job.aSelectDocumentExecute();
        QCOMPARE(job.labels().lApplicationName, titles.at(i));
        QCOMPARE(dm->cdsErrors->recordCount(), 0);
        for (int k = 0; k <= i; ++k)
            addErrorThroughEditor(QStringLiteral("document %1, error %2").arg(i).arg(k));
        // What the hooks would have counted in the document.
        job.state().cnt = 100 * (i + 1);
        QCOMPARE(archived().size(), i);
    }
    QCOMPARE(archived().at(0).title, titles.at(1));
    QCOMPARE(archived().at(1).title, titles.at(0));
    QCOMPARE(archived().at(1).errors, 1);
    QCOMPARE(archived().at(1).cnt, 100);

    // The Jobs list: the CSV for invoicing, then Open on the first document's job.
    const QString csvPath = home.path() + QStringLiteral("/jobs");
    bool acted = false;
    connect(window.get(), &TfScrivlet::jobsDialogOpened, this, [&](JobsDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            acted = true;
            QCOMPARE(dialog->grid->rowCount(), 2);
            QVERIFY(dialog->openButton->isEnabled());
            dialog->askCsvName = [&] {
                return csvPath;
            };
            QCOMPARE(dialog->exportCsv(), QString());
            dialog->grid->selectRow(1);
            QCOMPARE(dialog->grid->item(1, 0)->text(), titles.at(0));
            QTest::mouseClick(dialog->openButton, Qt::LeftButton);
            // Should Open have failed, the list must not stay open over the test.
            if (dialog->isVisible())
                dialog->reject();
        });
    });
    window->aJobsExecute();
    QVERIFY(acted);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QFile csv(csvPath + QStringLiteral(".csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString listed = QString::fromUtf8(csv.readAll());
    QVERIFY(listed.contains(titles.at(0)) && listed.contains(titles.at(1)));
    QCOMPARE(listed.count(QStringLiteral("\r\n")), 3);

    // The first document's job is current again, stopped, with its list; the third one went to the archive.
    QCOMPARE(job.labels().lApplicationName, titles.at(0));
    QCOMPARE(window->lApplicationName->text(), titles.at(0));
    QCOMPARE(job.state().cnt, 100);
    QVERIFY(job.state().isFinished && job.state().isComplete && !job.state().isRunning);
    QCOMPARE(dm->cdsErrors->recordCount(), 1);
    QCOMPARE(dm->cdsErrors->value(0, 0).toString(), QStringLiteral("document 0, error 0"));
    const QList<ArchivedJob> now = archived();
    QCOMPARE(now.size(), 2);
    QStringList archivedTitles;
    for (const ArchivedJob& entry : now)
        archivedTitles << entry.title;
    archivedTitles.sort();
    QStringList expected{titles.at(1), titles.at(2)};
    expected.sort();
    QCOMPARE(archivedTitles, expected);

    // Its report, made and exported.
    window->ActionManager1Update();
    QVERIFY(window->aReport->isEnabled());
    QTimer::singleShot(0, fComment.get(), [this] {
        fComment->Memo1->setPlainText(QStringLiteral("Reopened"));
        fComment->Button2->click();
    });
    window->aReportExecute();
    const QList<ReportPreview*> previews = window->findChildren<ReportPreview*>();
    QCOMPARE(previews.size(), 1);
    QStringList texts;
    for (const ReportPage& page : previews.first()->document().pages) {
        for (const PlacedItem& item : page.items)
            texts.append(item.text);
    }
    QVERIFY(texts.contains(QStringLiteral("document 0, error 0")));
    const QString pdf = home.path() + QStringLiteral("/report.pdf");
    QCOMPARE(ReportExport::writePdf(previews.first()->document(), pdf), QString());
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
}

void TestJobsDesktop::jobThatCannotBeArchivedStays()
{
    // A file where the archive's folder should be: archiving fails, as on a full disk.
    const QString jobs = home.path() + QStringLiteral("/Scrivlet/Jobs");
    QVERIFY(QDir().rename(jobs, jobs + QStringLiteral(".aside")));
    {
        QFile blocker(jobs);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    JobTracker& job = window->tracker();
    const QString before = job.labels().lApplicationName;
    const int errors = dm->cdsErrors->recordCount();
    QVERIFY(errors > 0);
    messages.clear();
    window->next = QStringLiteral("Another document");
    job.aSelectDocumentExecute();
    // Refused with a message: the job, its list and its figures stay as they were.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("The job could not be archived")),
             qPrintable(messages.first()));
    QCOMPARE(job.labels().lApplicationName, before);
    QCOMPARE(dm->cdsErrors->recordCount(), errors);
    QCOMPARE(job.state().cnt, 100);
    QVERIFY(QFile::remove(jobs));
    QVERIFY(QDir().rename(jobs + QStringLiteral(".aside"), jobs));
}

QTEST_MAIN(TestJobsDesktop)
#include "TestJobsDesktop.moc"
