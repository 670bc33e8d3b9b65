// Alt+E in the document on the private desktop, through the real hook library: the main window comes to
// the front with a new error editor holding the clipboard in its target box; a second capture fills the
// edited box of the editor still open; neither counts a keystroke.
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "Tdm.h"
#include "TestSession.h"
#include "TfErrorEdit.h"
#include "WindowSystem.h"
#include "X11TestTools.h"
#include "dialogs/StandardMessage.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using X11TestTools::run;

namespace {
const QString documentTitle = QStringLiteral("Translation under review - Capture test");
constexpr int deadlineMs = 20000;

// Asks xdotool for the focused X window and parses its decimal id. If the call prints nothing,
// toULong yields 0, which matches no widget's winId, so the waits that compare with it keep
// retrying until their timeout.
unsigned long activeWindow()
{
    QString active;
    run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &active);
    return active.trimmed().toULong();
}
} // namespace

// Qt runs the slots in their declared order on one shared session. The second slot needs the job
// the first one started, and the third needs the error record the first one posted.
class TestCaptureDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void altEOpensEditorThenFillsIt();
    void shortcutActsInEditorWhileWindowInTray();
    void acceptedErrorSurvivesRestart();

private:
    // Owns the clipboard with a text, as a reviewer's copy in the document does.
    void setClipboard(const QString& text);
    // Activates the document window, then waits until both the window system wrapper and the job
    // tracker see it in front, because an Alt+E capture is only expected while the document is in
    // front.
    void documentInFront();

    // The helper process whose window plays the reviewed document. Its X window id is kept in
    // documentId.
    QProcess* document = nullptr;
    unsigned long documentId = 0;
    // The running xclip that holds the clipboard selection. setClipboard replaces it, and
    // cleanupTestCase ends it.
    QProcess* clipboardOwner = nullptr;
    Tdm* dm = nullptr;
    WindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
    // Counts the calls that reach the StandardMessage handler; the capture test requires it to
    // stay at zero.
    int messages = 0;
};

void TestCaptureDesktop::initTestCase()
{
    // The test sends real X input through xdotool and xclip, so it fails at once outside the
    // desktop marked by this variable.
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    // Message boxes become a counter, so nothing modal can block the desktop and the tests can
    // assert that none was raised.
    StandardMessage::setHandler([this](const QString&, const QString&) { ++messages; });
    document = new QProcess(this);
    document->start(X11TestTools::binDir() + QStringLiteral("/scrivlet-testwindow"),
                    {QStringLiteral("--title"), documentTitle});
    // The helper writes its window id as its first output line, so waiting for that line also
    // means the window exists before anything activates it.
    QVERIFY(document->waitForReadyRead(deadlineMs));
    documentId = document->readLine().trimmed().toULong();
    QVERIFY(documentId != 0);

    session = std::make_unique<TestSession>(Session::platformWindows());
    // Points the session at the helper's title, so that selecting a document later picks that
    // window.
    session->chosenDocument = documentTitle;
    window = &session->window();
    dm = &session->data();
    windows = &session->windowSystem();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, deadlineMs));
}

void TestCaptureDesktop::cleanupTestCase()
{
    StandardMessage::setHandler({});
    // Stops the tracker while the session it belongs to still exists, before the reset below
    // destroys it.
    if (window)
        session->tracker().aStopExecute();
    session.reset();
    window = nullptr;
    // Each process gets up to 5 seconds to end after terminate before it is killed; either may
    // still be null if a test stopped early.
    for (QProcess* process : {clipboardOwner, document}) {
        if (!process)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
}

void TestCaptureDesktop::setClipboard(const QString& text)
{
    // Only one xclip may hold the selection. The old one is killed and waited for before the new
    // one takes over.
    if (clipboardOwner) {
        clipboardOwner->kill();
        clipboardOwner->waitForFinished(5000);
        delete clipboardOwner;
    }
    // In the foreground, so that the test can end it.
    clipboardOwner = new QProcess(this);
    // With -quiet, xclip stays in the foreground and serves the selection until it is killed.
    clipboardOwner->start(QStringLiteral("xclip"),
                          {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QVERIFY(clipboardOwner->waitForStarted(deadlineMs));
    clipboardOwner->write(text.toUtf8());
    // Closing stdin ends xclip's input; only then does it take ownership of the clipboard.
    clipboardOwner->closeWriteChannel();
    QString owned;
    // Reads the clipboard back until it returns the new text, so a capture can never pick up the
    // previous one.
    QTRY_COMPARE_WITH_TIMEOUT(
        (run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
             &owned),
         owned),
        text, deadlineMs);
}

void TestCaptureDesktop::documentInFront()
{
    // The --sync flag makes xdotool wait until the activation has happened; the exit status must
    // be 0.
    QCOMPARE(run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(documentId)}),
             0);
    QTRY_COMPARE_WITH_TIMEOUT(windows->foregroundTitle(), documentTitle, deadlineMs);
    // The guard judges by the last tick: the next one finds the document in front.
    QTRY_VERIFY_WITH_TIMEOUT(session->tracker().documentInFront(), deadlineMs);
}

void TestCaptureDesktop::altEOpensEditorThenFillsIt()
{
    JobTracker& job = session->tracker();
    // Selecting the document and starting the job must raise no message, and starting hides the
    // main window.
    job.aSelectDocumentExecute();
    job.aStartExecute();
    QCOMPARE(messages, 0);
    QVERIFY(job.state().isRunning);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), deadlineMs);

    setClipboard(QStringLiteral("Der übersetzte Satz"));
    documentInFront();
    // The key goes to the document window, not to this program, so only the hook library can catch
    // it.
    QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+e")}), 0);

    ErrorListCommands& commands = window->errorList().commands();
    // Polls because the capture arrives through the hook and the event loop, not synchronously
    // with xdotool.
    QTRY_VERIFY_WITH_TIMEOUT(commands.fErrorEdit(), deadlineMs);
    auto* editor = dynamic_cast<TfErrorEdit*>(commands.fErrorEdit());
    QVERIFY(editor);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    // The capture also switches the page control to its second tab, the error list.
    QCOMPARE(session->child<QTabWidget*>("cxPageControl1")->currentWidget(), session->child<QWidget*>("cxTabSheet2"));
    QCOMPARE(editor->mode, 2);
    QCOMPARE(editor->eText->toPlainText(), QStringLiteral("Der übersetzte Satz"));
    QVERIFY(editor->eEditText->toPlainText().isEmpty());
    // In front: the editor has the focus, over the main window.
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), static_cast<unsigned long>(editor->winId()), deadlineMs);
    // The xdotool presses of Alt+E are not counted as keystrokes of the job.
    QCOMPARE(job.state().cnt, 0);

    // A second capture with the editor still open fills the edited text.
    setClipboard(QStringLiteral("Der korrigierte Satz"));
    documentInFront();
    QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+e")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(editor->eEditText->toPlainText(), QStringLiteral("Der korrigierte Satz"), deadlineMs);
    // The second capture reuses the open editor instead of opening another one.
    QCOMPARE(commands.fErrorEdit(), editor);
    QCOMPARE(editor->eText->toPlainText(), QStringLiteral("Der übersetzte Satz"));
    QCOMPARE(job.state().cnt, 0);
    QCOMPARE(job.state().mincnt, 0);

    editor->lcbTypeErr->setCurrentIndex(1);
    editor->lcbSeverity->setCurrentIndex(2);
    // After a type and a severity are chosen, Button2 closes the editor and posts exactly one
    // record that holds the second capture.
    editor->Button2->click();
    QVERIFY(!commands.fErrorEdit());
    QCOMPARE(dm->cdsErrors->recordCount(), 1);
    QCOMPARE(dm->cdsErrors->fieldValue(QStringLiteral("EditText")).toString(), QStringLiteral("Der korrigierte Satz"));
}

void TestCaptureDesktop::shortcutActsInEditorWhileWindowInTray()
{
    JobTracker& job = session->tracker();
    QVERIFY(job.state().isRunning);
    // Button8 opens a fresh editor, as the check two lines down requires.
    window->errorList().Button8->click();
    auto* editor = dynamic_cast<TfErrorEdit*>(window->errorList().commands().fErrorEdit());
    QVERIFY(editor);
    // With the main window in the tray, the editor is the only window raised and focused.
    window->sendToTray();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), deadlineMs);
    windows->restoreAndRaise(editor->windowHandle());
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), static_cast<unsigned long>(editor->winId()), deadlineMs);
    // The update pass of the actions runs when a real event loop goes idle.
    QEventLoop idle;
    // A 50 ms timer ends the loop, which gives the idle update pass a chance to run first.
    QTimer::singleShot(50, &idle, &QEventLoop::quit);
    idle.exec();
    // The stop action stays enabled while the job runs, even with the main window hidden.
    QVERIFY(window->actions().aStop->isEnabled());
    // Alt+F7 pressed while the editor has the focus must still reach the stop action and end the
    // job.
    QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F7")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!job.state().isRunning, deadlineMs);
    editor->Button1->click();
}

void TestCaptureDesktop::acceptedErrorSurvivesRestart()
{
    // Relies on the record that altEOpensEditorThenFillsIt posted.
    QCOMPARE(dm->cdsErrors->recordCount(), 1);
    // Closing saves the job and the list; a new program restores both at its first showing.
    window->close();
    // The old session is destroyed before a new one is built, so the new one can only see what the
    // close saved.
    session.reset();
    window = nullptr;
    session = std::make_unique<TestSession>(Session::platformWindows());
    session->chosenDocument = documentTitle;
    window = &session->window();
    dm = &session->data();
    windows = &session->windowSystem();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, deadlineMs));
    QCOMPARE(dm->cdsErrors->recordCount(), 1);
    QCOMPARE(dm->cdsErrors->fieldValue(QStringLiteral("Text")).toString(), QStringLiteral("Der übersetzte Satz"));
    QCOMPARE(dm->cdsErrors->fieldValue(QStringLiteral("EditText")).toString(), QStringLiteral("Der korrigierte Satz"));
    // The restored job still shows the chosen document's title in its application name label.
    QCOMPARE(session->child<QLabel*>("lApplicationName")->text(), documentTitle);
}

QTEST_MAIN(TestCaptureDesktop)
#include "TestCaptureDesktop.moc"
