// A whole review job with the real program and the real hook library on the private display, driven only as a
// reviewer would drive it (clicks, keys, the clipboard) and judged only from outside: window titles and sizes,
// the files the program writes, the exported report and workbook. A preloaded wall clock (FastClock.c) lets a
// sixteen-minute limit pass in seconds; the program itself has no switch for it.
#include "AnsiCodePage.h"
#include "ClientPoints.h"
#include "DesktopDriver.h"
#include "ErrorsFile.h"
#include "JobFiles.h"
#include "MemTable.h"
#include "StateRecord.h"
#include "Tdm.h"
#include "X11TestTools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/mount.h>

#include <cerrno>
#include <ctime>
#include <optional>

using namespace ClientPoints;
using namespace DesktopDriver;
using namespace JobFiles;

namespace {
const QString documentTitle = QStringLiteral("Translation under review - E2E");
const QString otherTitle = QStringLiteral("Notes - another program");
constexpr int deadlineMs = 20000;
// Long enough for the once-a-second tick to have run after a window came to the front, also under the sanitizers.
constexpr int tickWaitMs = 2000;
constexpr qint64 nsPerSecond = 1000000000;

// In the report preview: the Export button of its tool bar.
const QPoint previewExport(631, 20);

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The shown windows with the title whose client area is exactly this wide: the notices share the main
// window's title and differ from it, and from each other, by their width.
unsigned long shownWindow(const QString& title, int width)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    auto previous = XSetErrorHandler(ignoreErrors);
    unsigned long found = 0;
    for (const unsigned long window : X11TestTools::findWindows(title)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable
            && attributes.width == width)
            found = window;
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

// The window manager's list of managed windows: a message box would be a new entry.
QSet<unsigned long> managedWindows()
{
    QSet<unsigned long> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False), 0,
                           4096, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            windows.insert(ids[i]);
        XFree(data);
    }
    XCloseDisplay(display);
    return windows;
}

QPoint closeButton(unsigned long dialog)
{
    const QSize size = clientSize(dialog);
    return {size.width() - 40, size.height() - 17};
}

qint64 realNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * nsPerSecond + now.tv_nsec;
}

// The test's side of the preloaded clock: the same line as the shim computes, so the test always knows the
// program's wall-clock time.
class FastClock
{
public:
    explicit FastClock(QString path)
        : path(std::move(path))
    {
        anchorReal = anchorFake = realNowNs();
        write();
    }

    qint64 now() const
    {
        return anchorFake + static_cast<qint64>(static_cast<double>(realNowNs() - anchorReal) * rate);
    }

    void setRate(double newRate)
    {
        const qint64 real = realNowNs();
        anchorFake = anchorFake + static_cast<qint64>(static_cast<double>(real - anchorReal) * rate);
        anchorReal = real;
        rate = newRate;
        write();
    }

    const QString& file() const { return path; }

private:
    void write() const
    {
        // Replaced whole, so the shim never reads half a line.
        QFile file(path + QStringLiteral(".new"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QByteArray::number(anchorReal) + ' ' + QByteArray::number(anchorFake) + ' '
                   + QByteArray::number(rate, 'g', 10) + '\n');
        file.close();
        QFile::remove(path);
        QFile::rename(path + QStringLiteral(".new"), path);
    }

    QString path;
    qint64 anchorReal = 0;
    qint64 anchorFake = 0;
    double rate = 1.0;
};

} // namespace

class TestReviewJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void wholeReviewJob();
    void fullDiskKeepsPreviousSave();

private:
    bool copyProgram(const QString& folder);
    unsigned long startProgram(QProcess& scrivlet, const QString& programFolder, const QString& dataHome);
    void exitProgram(QProcess& scrivlet, unsigned long window);
    void chooseDocument(unsigned long window);
    void startOrResume(unsigned long window);
    void typeIntoDocument(const QString& text);
    void setClipboard(const QString& text);
    // Alt+E in the document; editor is the error editor that opened or was filled.
    void capture(const QString& clipboard, unsigned long& editor);
    void chooseAndAccept(unsigned long editor, int typeSteps, int severitySteps);
    void saveThroughFileDialog(unsigned long owner, const QString& path);
    double workedSeconds() const;

    QTemporaryDir root;
    QString program;
    QString dataHome;
    QProcess document;
    QProcess other;
    QProcess clipboardOwner;
    unsigned long documentWindow = 0;
    unsigned long otherWindow = 0;
    std::unique_ptr<FastClock> clock;
    qint64 jobStart = 0;
};

void TestReviewJob::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "run under scripts/test-desktop");
    program = root.path() + QStringLiteral("/program/");
    dataHome = root.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(copyProgram(program));
    clock = std::make_unique<FastClock>(root.path() + QStringLiteral("/clock"));

    const QString bin = X11TestTools::binDir() + QLatin1Char('/');
    for (auto [process, title, id] :
         {std::tuple{&document, documentTitle, &documentWindow}, std::tuple{&other, otherTitle, &otherWindow}}) {
        process->start(bin + QStringLiteral("scrivlet-testwindow"), {QStringLiteral("--title"), title});
        QVERIFY(process->waitForReadyRead(deadlineMs));
        *id = process->readLine().trimmed().toULong();
        QVERIFY(*id != 0);
        QVERIFY(X11TestTools::waitForWindow(title, deadlineMs) != 0);
    }
}

void TestReviewJob::cleanupTestCase()
{
    for (QProcess* process : {&clipboardOwner, &document, &other}) {
        process->kill();
        process->waitForFinished();
    }
}

bool TestReviewJob::copyProgram(const QString& folder)
{
    const QString bin = X11TestTools::binDir() + QLatin1Char('/');
    for (const QString& name : {QStringLiteral("scrivlet"), QStringLiteral("libScrivletHook.so")}) {
        if (!QFile::copy(bin + name, folder + name))
            return false;
    }
    return QFile::setPermissions(folder + QStringLiteral("scrivlet"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

unsigned long TestReviewJob::startProgram(QProcess& scrivlet, const QString& programFolder, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FASTCLOCK_LIBRARY));
    env.insert(QStringLiteral("FASTCLOCK_CONTROL"), clock->file());
    // A sanitized build wants its runtime first; the preloaded clock comes before it.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    scrivlet.setProcessEnvironment(env);
    scrivlet.setProcessChannelMode(QProcess::ForwardedChannels);
    scrivlet.start(programFolder + QStringLiteral("scrivlet"), {});
    if (!scrivlet.waitForStarted())
        return 0;
    const unsigned long window = X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), deadlineMs, 300);
    // Let the first showing finish.
    QTest::qWait(500);
    return window;
}

void TestReviewJob::exitProgram(QProcess& scrivlet, unsigned long window)
{
    QVERIFY(activate(window));
    QVERIFY(click(window, {linkX, exitY}));
    QVERIFY(scrivlet.waitForFinished(deadlineMs));
    QCOMPARE(scrivlet.exitStatus(), QProcess::NormalExit);
    QCOMPARE(scrivlet.exitCode(), 0);
}

void TestReviewJob::chooseDocument(unsigned long window)
{
    QVERIFY(activate(window));
    QVERIFY(click(window, {linkX, selectDocumentY}));
    unsigned long chooser = 0;
    QTRY_VERIFY_WITH_TIMEOUT((chooser = activeWindow()) != 0 && chooser != window, deadlineMs);
    // The list finds the title by its first letters; a double click below the entries confirms it.
    QVERIFY(type(documentTitle.left(20)));
    QVERIFY(click(chooser, {300, 240}, 2));
    QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != chooser, deadlineMs);
}

void TestReviewJob::startOrResume(unsigned long window)
{
    QVERIFY(activate(window));
    QVERIFY(keys({QStringLiteral("alt+F5")}));
    // The window goes to the tray once the clock runs.
    QTRY_VERIFY_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), 0, 300) == 0, deadlineMs);
}

void TestReviewJob::typeIntoDocument(const QString& text)
{
    QVERIFY(activate(documentWindow));
    // The monitor notices the document in front on its next tick.
    QTest::qWait(tickWaitMs);
    QVERIFY(type(text));
}

void TestReviewJob::setClipboard(const QString& text)
{
    clipboardOwner.kill();
    clipboardOwner.waitForFinished();
    // In the foreground, so that the test can end it.
    clipboardOwner.start(QStringLiteral("xclip"),
                         {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QVERIFY(clipboardOwner.waitForStarted(deadlineMs));
    clipboardOwner.write(text.toUtf8());
    clipboardOwner.closeWriteChannel();
    QString owned;
    QTRY_COMPARE_WITH_TIMEOUT(
        (X11TestTools::run(QStringLiteral("xclip"),
                           {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, &owned),
         owned),
        text, deadlineMs);
}

void TestReviewJob::capture(const QString& clipboard, unsigned long& editor)
{
    editor = 0;
    setClipboard(clipboard);
    QVERIFY(activate(documentWindow));
    QTest::qWait(tickWaitMs);
    QVERIFY(keys({QStringLiteral("alt+e")}));
    // The capture brings the program forward.
    QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != documentWindow, deadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT((editor = X11TestTools::waitForWindow(QStringLiteral("Error edit"), 0)) != 0, deadlineMs);
    // Until the next tick finds the program in front, keys still count as typed into the document.
    QTest::qWait(tickWaitMs);
}

void TestReviewJob::chooseAndAccept(unsigned long editor, int typeSteps, int severitySteps)
{
    QVERIFY(activate(editor));
    // Each list opens on its first entry; the arrow keys move down from there.
    for (auto [list, steps] : {std::pair{typeList, typeSteps}, std::pair{severityList, severitySteps}}) {
        QVERIFY(click(editor, list));
        QTest::qWait(400);
        QStringList presses(steps, QStringLiteral("Down"));
        presses.append(QStringLiteral("Return"));
        QVERIFY(keys(presses));
        QTest::qWait(200);
    }
    QVERIFY(click(editor, okButton(editor, 41)));
    QTRY_COMPARE_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("Error edit"), 0), 0ul, deadlineMs);
}

void TestReviewJob::saveThroughFileDialog(unsigned long owner, const QString& path)
{
    // Qt's own file dialog: the name box has the focus; a full path and Return save there.
    unsigned long dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = activeWindow()) != 0 && dialog != owner, deadlineMs);
    QVERIFY(type(path));
    QVERIFY(keys({QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != dialog, deadlineMs);
}

double TestReviewJob::workedSeconds() const
{
    return static_cast<double>(clock->now() - jobStart) / nsPerSecond;
}

void TestReviewJob::wholeReviewJob()
{
    const QString folder = dataHome + QStringLiteral("/Scrivlet/");
    const QString stateFile = folder + QStringLiteral("state.dat");
    const QString errorsFile = folder + QStringLiteral("errors.dat");
    QProcess first;
    QProcess second;
    const auto stop = qScopeGuard([&] {
        for (QProcess* scrivlet : {&first, &second}) {
            scrivlet->kill();
            scrivlet->waitForFinished();
        }
    });

    const unsigned long window = startProgram(first, program, dataHome);
    QVERIFY(window != 0);

    // The document, a planned size of 5000 characters and a limit of 16 minutes.
    chooseDocument(window);
    QVERIFY(click(window, {linkX, enterSizeY}));
    unsigned long dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = activeWindow()) != window && dialog != 0, deadlineMs);
    QVERIFY(keys({QStringLiteral("ctrl+a")}));
    QVERIFY(type(QStringLiteral("5000")));
    QVERIFY(click(dialog, okButton(dialog)));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), window, deadlineMs);
    QVERIFY(click(window, {linkX, enterTimeY}));
    QTRY_VERIFY_WITH_TIMEOUT((dialog = activeWindow()) != window && dialog != 0, deadlineMs);
    QVERIFY(type(QStringLiteral("0016")));
    QVERIFY(click(dialog, okButton(dialog)));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), window, deadlineMs);

    // Start: the clock is read before the key, so the job's worked time is never more than the test thinks.
    jobStart = clock->now();
    startOrResume(window);
    int counted = 0;
    clock->setRate(5);
    typeIntoDocument(QStringLiteral("abcdefghij"));
    counted += 10;
    // Typed into another program: not counted.
    QVERIFY(activate(otherWindow));
    QTest::qWait(tickWaitMs);
    QVERIFY(type(QStringLiteral("zzzzz")));
    typeIntoDocument(QStringLiteral("klmnopqrst"));
    counted += 10;
    QVERIFY2(workedSeconds() < 55, "the set-up steps took too long for the warning to come at a slow clock");

    // Fifteen minutes left of sixteen: at one worked minute, on a tick that must find exactly 900 seconds left,
    // so the clock runs a little slower than real time there and no second is skipped.
    QTRY_VERIFY_WITH_TIMEOUT(workedSeconds() >= 55, deadlineMs);
    clock->setRate(0.9);
    unsigned long warning = 0;
    QTRY_VERIFY_WITH_TIMEOUT((warning = shownWindow(QStringLiteral("Scrivlet"), 200)) != 0, deadlineMs);
    // The main window is back, and the warning saved the running job.
    QVERIFY(X11TestTools::waitForWindow(QStringLiteral("Scrivlet"), deadlineMs, 300) != 0);
    std::optional<StateRecord> saved = readState(stateFile);
    QVERIFY(saved);
    // A running job is stored as paused at the moment of the save: one worked minute after the start (or a
    // second or two later, when a tick under the open warning saved its chart point).
    QVERIFY(saved->isPaused);
    QVERIFY(!saved->isComplete);
    const double savedAfter = (saved->pauseTime - saved->startTime) * 24 * 60 * 60;
    QVERIFY2(savedAfter > 59.5 && savedAfter < 63, qPrintable(QString::number(savedAfter)));
    QCOMPARE(saved->cnt, counted);
    QCOMPARE(saved->planCnt, 5000);
    QCOMPARE(qRound(saved->planTime * 24 * 60), 16);
    QCOMPARE(saved->titleText(AnsiCodePage(1252)), documentTitle);
    QVERIFY(click(warning, closeButton(warning)));
    QTRY_COMPARE_WITH_TIMEOUT(shownWindow(QStringLiteral("Scrivlet"), 200), 0ul, deadlineMs);

    // The rest of the limit at forty times real time, typing all along so that the idle pause (300 seconds,
    // 7.5 real ones) never comes; the typing ends before the limit so that every key is judged while running.
    clock->setRate(40);
    QVERIFY(activate(documentWindow));
    QTest::qWait(tickWaitMs);
    while (workedSeconds() < 870) {
        QVERIFY(type(QStringLiteral("u")));
        ++counted;
        QTest::qWait(400);
    }
    unsigned long timeUp = 0;
    QTRY_VERIFY_WITH_TIMEOUT((timeUp = shownWindow(QStringLiteral("Scrivlet"), 250)) != 0, deadlineMs);
    saved = readState(stateFile);
    QVERIFY(saved);
    QVERIFY(!saved->isRunning);
    QVERIFY(saved->isComplete);
    QVERIFY(saved->isFinished);
    QCOMPARE(saved->cnt, counted);
    QCOMPARE(saved->pauseSec, 0);
    QVERIFY2(saved->currSec >= 960 && saved->currSec < 1020, qPrintable(QString::number(saved->currSec)));
    // A point a worked minute, each the keys of its minute.
    QVERIFY2(saved->chart.size() >= 15 && saved->chart.size() <= 18, qPrintable(QString::number(saved->chart.size())));
    qint64 charted = 0;
    for (const qint32 value : std::as_const(saved->chart))
        charted += value;
    QVERIFY(charted <= counted);
    QVERIFY(click(timeUp, closeButton(timeUp)));
    QTRY_COMPARE_WITH_TIMEOUT(shownWindow(QStringLiteral("Scrivlet"), 250), 0ul, deadlineMs);

    // English from here on; a fresh start after the stop, on a slow clock, for the errors.
    QVERIFY(activate(window));
    QVERIFY(click(window, engButton));
    clock->setRate(0.1);
    startOrResume(window);
    unsigned long editor = 0;
    capture(QStringLiteral("Der übersetzte Satz"), editor);
    QVERIFY(editor != 0);
    // With the editor open, a second capture fills its edited text.
    unsigned long same = 0;
    capture(QStringLiteral("Der korrigierte Satz"), same);
    QCOMPARE(same, editor);
    chooseAndAccept(editor, 1, 2);
    capture(QStringLiteral("Ein zweiter Fehler"), editor);
    QVERIFY(editor != 0);
    chooseAndAccept(editor, 4, 1);

    // The first error again: a comment and its recurrence.
    QVERIFY(activate(window));
    QVERIFY(click(window, firstErrorRow));
    QVERIFY(click(window, editButton));
    QTRY_VERIFY_WITH_TIMEOUT((editor = X11TestTools::waitForWindow(QStringLiteral("Error edit"), 0)) != 0, deadlineMs);
    QVERIFY(activate(editor));
    QVERIFY(click(editor, commentBox));
    QVERIFY(type(QStringLiteral("Wrong term")));
    QVERIFY(click(editor, recurrenceBox));
    QVERIFY(click(editor, okButton(editor, 41)));
    QTRY_COMPARE_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("Error edit"), 0), 0ul, deadlineMs);

    QVERIFY(activate(window));
    QVERIFY(keys({QStringLiteral("alt+F7")}));
    QTRY_VERIFY_WITH_TIMEOUT((saved = readState(stateFile)) && saved->isFinished && !saved->isRunning, deadlineMs);
    // The captures counted no keystroke.
    QCOMPARE(saved->cnt, 0);
    QCOMPARE(saved->language, 1);
    QList<QVariantMap> errors = readErrors(errorsFile);
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors[0].value(QStringLiteral("Text")).toString(), QStringLiteral("Der übersetzte Satz"));
    QCOMPARE(errors[0].value(QStringLiteral("EditText")).toString(), QStringLiteral("Der korrigierte Satz"));
    QCOMPARE(errors[0].value(QStringLiteral("Comment")).toString(), QStringLiteral("Wrong term"));
    QCOMPARE(errors[0].value(QStringLiteral("Repeat")).toBool(), true);
    QCOMPARE(errors[0].value(QStringLiteral("TypeErr")).toInt(), 2);
    QCOMPARE(errors[0].value(QStringLiteral("Severity")).toInt(), 3);
    QCOMPARE(errors[1].value(QStringLiteral("Text")).toString(), QStringLiteral("Ein zweiter Fehler"));
    QCOMPARE(errors[1].value(QStringLiteral("TypeErr")).toInt(), 5);
    QCOMPARE(errors[1].value(QStringLiteral("Severity")).toInt(), 2);
    QCOMPARE(errors[1].value(QStringLiteral("Repeat")).toBool(), false);

    // The report: the closing comment, the preview, its PDF.
    QVERIFY(click(window, {linkX, reportY}));
    QTRY_COMPARE_WITH_TIMEOUT(activeTitle(), QStringLiteral("Editor\u2019s Notes"), deadlineMs);
    dialog = activeWindow();
    QVERIFY(type(QStringLiteral("Solid work overall")));
    QVERIFY(click(dialog, okButton(dialog)));
    const QString previewTitle = QStringLiteral("Preview - ") + documentTitle;
    unsigned long preview = 0;
    QTRY_VERIFY_WITH_TIMEOUT((preview = X11TestTools::waitForWindow(previewTitle, 0)) != 0, deadlineMs);
    QVERIFY(activate(preview));
    QVERIFY(click(preview, previewExport));
    QTest::qWait(400);
    // The first entry of the menu: PDF.
    QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Return")}));
    const QString pdf = root.path() + QStringLiteral("/report.pdf");
    saveThroughFileDialog(preview, pdf);
    QTRY_VERIFY_WITH_TIMEOUT(X11TestTools::run(QStringLiteral("pdfinfo"), {pdf}) == 0, deadlineMs);
    QString pdfText;
    QCOMPARE(
        X11TestTools::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &pdfText),
        0);
    for (const QString& expected :
         {documentTitle, QStringLiteral("Editor\u2019s Report"), QStringLiteral("Size of reviewed text [chars]: 5000"),
          QStringLiteral("Time spent: 0 hours 0 minutes"), QStringLiteral("Solid work overall"),
          QStringLiteral("Der übersetzte Satz"), QStringLiteral("Der korrigierte Satz"),
          QStringLiteral("Ein zweiter Fehler"), QStringLiteral("Wrong term"), QStringLiteral("Quality score"),
          QStringLiteral("Verdict"), QStringLiteral("Fail")})
        QVERIFY2(pdfText.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + pdfText));
    QVERIFY(X11TestTools::requestClose(preview));
    QTRY_COMPARE_WITH_TIMEOUT(X11TestTools::waitForWindow(previewTitle, 0), 0ul, deadlineMs);

    // The workbook, through the list's Export button and its file dialog: ".xls" is added to the name.
    QVERIFY(activate(window));
    QVERIFY(click(window, exportButton));
    const QString workbook = root.path() + QStringLiteral("/errors");
    saveThroughFileDialog(window, workbook);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(workbook + QStringLiteral(".xls")).size() > 0, deadlineMs);
    const QList<QStringList> cells = readWorkbook(workbook + QStringLiteral(".xls"));
    QVERIFY(workbookHasRow(
        cells,
        {QStringLiteral("Der übersetzte Satz"), QStringLiteral("Der korrigierte Satz"), QStringLiteral("Wrong term")}));
    QVERIFY(workbookHasRow(cells, {QStringLiteral("Ein zweiter Fehler")}));
    // A major and a critical error over 5000 characters: 30 points, 6 per 1,000.
    const QList<QStringList> quality = readWorkbook(workbook + QStringLiteral(".xls"), 1);
    QVERIFY(workbookHasRow(quality, {QStringLiteral("Penalty points"), QStringLiteral("30")}));
    QVERIFY(workbookHasRow(quality, {QStringLiteral("Points per 1,000 characters"), QStringLiteral("6")}));
    QVERIFY(workbookHasRow(quality, {QStringLiteral("Verdict"), QStringLiteral("Fail")}));

    exitProgram(first, window);
    QCOMPARE(readBytes(program + QStringLiteral("settings.ini")), QByteArray("[Settings]\nLanguage=1\n"));
    const QByteArray closedState = readBytes(stateFile);
    const QByteArray closedErrors = readBytes(errorsFile);
    saved = StateRecord::decode(closedState);
    QVERIFY(saved);
    QVERIFY(saved->isFinished);
    QCOMPARE(saved->language, 1);
    QCOMPARE(saved->titleText(AnsiCodePage(1252)), documentTitle);

    // Again: the job, the list and the language come back.
    const unsigned long again = startProgram(second, program, dataHome);
    QVERIFY(again != 0);
    QVERIFY(activate(again));
    QVERIFY(click(again, {linkX, aboutY}));
    unsigned long about = 0;
    QTRY_VERIFY_WITH_TIMEOUT((about = X11TestTools::waitForWindow(QStringLiteral("About..."), 0)) != 0, deadlineMs);
    QVERIFY(click(about, {286, 141}));
    QTRY_COMPARE_WITH_TIMEOUT(X11TestTools::waitForWindow(QStringLiteral("About..."), 0), 0ul, deadlineMs);
    QVERIFY(click(again, errorsTab));
    QVERIFY(click(again, exportButton));
    saveThroughFileDialog(again, root.path() + QStringLiteral("/errors-again"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(root.path() + QStringLiteral("/errors-again.xls")).size() > 0, deadlineMs);
    QCOMPARE(readWorkbook(root.path() + QStringLiteral("/errors-again.xls")), cells);
    exitProgram(second, again);
    // The restored job is saved back as it was, byte for byte: a stopped job's figures do not follow the clock.
    const QByteArray reloaded = readBytes(stateFile);
    QCOMPARE(reloaded.size(), closedState.size());
    QString offsets;
    for (qsizetype i = 0; i < qMin(reloaded.size(), closedState.size()); ++i)
        if (reloaded[i] != closedState[i])
            offsets += QString::number(i) + QLatin1Char(' ');
    QVERIFY2(offsets.isEmpty(), qPrintable(offsets));
    QCOMPARE(readBytes(errorsFile), closedErrors);
}

void TestReviewJob::fullDiskKeepsPreviousSave()
{
    QTemporaryDir disk;
    const QString home = disk.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(home));
    if (::mount("scrivlet-e2e", QFile::encodeName(home).constData(), "tmpfs", 0, "size=512k,mode=0700") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(home).constData(), MNT_DETACH); });
    const QString diskProgram = disk.path() + QStringLiteral("/program/");
    QVERIFY(QDir().mkpath(diskProgram));
    QVERIFY(copyProgram(diskProgram));
    clock->setRate(1);

    const QString folder = home + QStringLiteral("/Scrivlet/");
    const QString stateFile = folder + QStringLiteral("state.dat");
    const QString errorsFile = folder + QStringLiteral("errors.dat");
    QProcess scrivlet;
    QProcess again;
    const auto stop = qScopeGuard([&] {
        for (QProcess* process : {&scrivlet, &again}) {
            process->kill();
            process->waitForFinished();
        }
    });
    unsigned long window = startProgram(scrivlet, diskProgram, home);
    QVERIFY(window != 0);
    // In English, as the editor's caption is looked for.
    QVERIFY(activate(window));
    QVERIFY(click(window, engButton));

    // A job and an error list, saved once by the pause.
    chooseDocument(window);
    startOrResume(window);
    typeIntoDocument(QStringLiteral("abcde"));
    unsigned long editor = 0;
    capture(QStringLiteral("Vor dem vollen Datenträger"), editor);
    QVERIFY(editor != 0);
    chooseAndAccept(editor, 0, 0);
    QVERIFY(activate(window));
    QVERIFY(keys({QStringLiteral("alt+F6")}));
    std::optional<StateRecord> saved;
    QTRY_VERIFY_WITH_TIMEOUT((saved = readState(stateFile)) && saved->isPaused, deadlineMs);
    QCOMPARE(saved->cnt, 5);
    QCOMPARE(readErrors(errorsFile).size(), 1);
    const QByteArray stateBefore = readBytes(stateFile);
    const QByteArray errorsBefore = readBytes(errorsFile);
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    // The disk fills up.
    const QString fillerPath = home + QStringLiteral("/filler");
    {
        QFile filler(fillerPath);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
    }
    QFile probe(folder + QStringLiteral("probe"));
    QVERIFY(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(probe.write(QByteArray(4096, 'y')), -1);
    probe.close();
    QVERIFY(probe.remove());

    // Saves on the full disk: the resume, then the pause after more typing and a second error.
    const QSet<unsigned long> windowsBefore = managedWindows();
    startOrResume(window);
    typeIntoDocument(QStringLiteral("fgh"));
    capture(QStringLiteral("Auf dem vollen Datenträger"), editor);
    QVERIFY(editor != 0);
    chooseAndAccept(editor, 1, 1);
    QVERIFY(activate(window));
    QVERIFY(keys({QStringLiteral("alt+F6")}));
    QTest::qWait(1500);
    // Nothing said, nothing lost, nothing left behind.
    QCOMPARE(activeWindow(), window);
    for (const unsigned long shown : managedWindows())
        QVERIFY2(windowsBefore.contains(shown), "a window appeared while saving on a full disk");
    QCOMPARE(readBytes(stateFile), stateBefore);
    QCOMPARE(readBytes(errorsFile), errorsBefore);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);

    // Room again: the next save, the resume, writes the job and both errors.
    QVERIFY(QFile::remove(fillerPath));
    startOrResume(window);
    QTRY_VERIFY_WITH_TIMEOUT(readBytes(stateFile) != stateBefore, deadlineMs);
    QVERIFY((saved = readState(stateFile)));
    QCOMPARE(saved->cnt, 8);
    QList<QVariantMap> errors = readErrors(errorsFile);
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors[1].value(QStringLiteral("Text")).toString(), QStringLiteral("Auf dem vollen Datenträger"));
    // A logout closes the program and saves once more; a new start loads what was saved.
    scrivlet.terminate();
    QVERIFY(scrivlet.waitForFinished(deadlineMs));
    QCOMPARE(scrivlet.exitCode(), 0);
    QVERIFY((saved = readState(stateFile)));
    QCOMPARE(saved->cnt, 8);
    window = startProgram(again, diskProgram, home);
    QVERIFY(window != 0);
    exitProgram(again, window);
    // The job as it was saved.
    const std::optional<StateRecord> reloaded = readState(stateFile);
    QVERIFY(reloaded);
    QCOMPARE(reloaded->cnt, saved->cnt);
    QCOMPARE(reloaded->startTime, saved->startTime);
    // The time the program was not running counts as pause.
    QVERIFY(reloaded->pauseTime >= saved->pauseTime);
    QVERIFY(reloaded->pauseSec >= saved->pauseSec);
    QCOMPARE(reloaded->isPaused, true);
    QCOMPARE(reloaded->chart, saved->chart);
    QCOMPARE(reloaded->titleText(AnsiCodePage(1252)), documentTitle);
    QCOMPARE(readErrors(errorsFile).size(), 2);
}

QTEST_GUILESS_MAIN(TestReviewJob)
#include "TestReviewJob.moc"
