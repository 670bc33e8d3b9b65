// The job archive in the real main window on the private desktop: three documents chosen in a row keep the
// first two jobs in the archive; the Jobs list exports them as CSV and opens the first again, with its error
// list, as a stopped job whose report is made and exported; the job it replaced goes to the archive.
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "FakeWindowSystem.h"
#include "JobArchive.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "Tdm.h"
#include "TestSession.h"
#include "TfErrorEdit.h"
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
    Tdm* dm = nullptr;
    FakeWindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

void TestJobsDesktop::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    StandardMessage::setHandler([this](const QString&, const QString& text) { messages.append(text); });
    session = std::make_unique<TestSession>();
    window = &session->window();
    dm = &session->data();
    windows = static_cast<FakeWindowSystem*>(&session->windowSystem());
    session->tickTimer().stop();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    session->Localize(Language::English);
}

void TestJobsDesktop::cleanupTestCase()
{
    StandardMessage::setHandler({});
    for (ReportPreview* preview : window->findChildren<ReportPreview*>())
        preview->close();
    session.reset();
    window = nullptr;
}

void TestJobsDesktop::addErrorThroughEditor(const QString& source)
{
    window->errorList().Button8->click();
    auto* editor = dynamic_cast<TfErrorEdit*>(window->errorList().commands().fErrorEdit());
    QVERIFY(editor);
    editor->eSource->setPlainText(source);
    editor->lcbTypeErr->setCurrentIndex(1);
    editor->lcbSeverity->setCurrentIndex(3);
    editor->Button2->click();
    QVERIFY(!window->errorList().commands().fErrorEdit());
}

void TestJobsDesktop::threeDocumentsThenTheFirstAgain()
{
    JobTracker& job = session->tracker();
    for (int i = 0; i < titles.size(); ++i) {
        session->chosenDocument = titles.at(i);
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
    connect(session.get(), &Session::jobsDialogOpened, this, [&](JobsDialog* dialog) {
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
    session->aJobsExecute();
    QVERIFY(acted);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QFile csv(csvPath + QStringLiteral(".csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString listed = QString::fromUtf8(csv.readAll());
    QVERIFY(listed.contains(titles.at(0)) && listed.contains(titles.at(1)));
    QCOMPARE(listed.count(QStringLiteral("\r\n")), 3);

    // The first document's job is current again, stopped, with its list; the third one went to the archive.
    QCOMPARE(job.labels().lApplicationName, titles.at(0));
    QCOMPARE(session->child<QLabel*>("lApplicationName")->text(), titles.at(0));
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
    session->ActionManager1Update();
    QVERIFY(window->actions().aReport->isEnabled());
    QTimer::singleShot(0, session->forms().fComment, [this] {
        session->forms().fComment->Memo1->setPlainText(QStringLiteral("Reopened"));
        session->forms().fComment->Button2->click();
    });
    session->aReportExecute();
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
    JobTracker& job = session->tracker();
    const QString before = job.labels().lApplicationName;
    const int errors = dm->cdsErrors->recordCount();
    QVERIFY(errors > 0);
    messages.clear();
    session->chosenDocument = QStringLiteral("Another document");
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
