// Makes the README's pictures and the sample report from a real job: the built program and its hook library on the
// private display, a document window typed into for a few real minutes, three errors captured with Alt+E, a stop,
// the report exported through the preview's own Export, and the main window grabbed in English and in Russian.
// Nothing is faked or typed in as a figure: the chart, the time and the counts are what the program measured.
// Run by scripts/samples (never by ctest or CI: it takes minutes of wall-clock time). Every step that does not
// happen ends the run with its name and a picture of the screen.
//   scrivlet-sample-job --out FOLDER     writes sample-report.pdf, screenshot-en.png, screenshot-ru.png there
#include "ClientPoints.h"
#include "DesktopDriver.h"
#include "JobFiles.h"
#include "X11TestTools.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace ClientPoints;
using namespace DesktopDriver;

namespace {
const QString documentTitle = QStringLiteral("Microscope X200 user guide (RU).odt - Writer");
const QString mainTitle = QStringLiteral("Scrivlet");
const QString editorTitle = QStringLiteral("Error edit");
const QString notesTitle = QStringLiteral("Editor\u2019s Notes");
const QString closingComment = QStringLiteral("Accurate on the whole and easy to follow. One term departs from the "
                                              "glossary throughout; the safety notes need a second look.");
constexpr int plannedSize = 12000;
const QString timeLimit = QStringLiteral("0200"); // hh:mm
constexpr int deadlineMs = 20000;
// Long enough for the program's once-a-second tick to have seen which window is in front.
constexpr int tickWaitMs = 2000;
// The main window's client size, by which the grab tells it from the notices that share its title.
const QString mainSize = QStringLiteral("1137x644");
// In the report preview: the Export button of its tool bar; in the main window: the first tab and the RUS button.
const QPoint previewExport(631, 20);
const QPoint commonTab(252, 12);
const QPoint rusButton(1120, 10);
// In the error editor: the source passage's box.
const QPoint sourceBox(300, 55);

// What the reviewer types between the captures: words of a revision, with the odd correction.
const QStringList phrases = {
    QStringLiteral("the objective"),     QStringLiteral("focus knob"),      QStringLiteral("stage clips"),
    QStringLiteral("turn clockwise"),    QStringLiteral("until it stops"),  QStringLiteral("eyepiece"),
    QStringLiteral("coarse adjustment"), QStringLiteral("fine adjustment"), QStringLiteral("condenser"),
    QStringLiteral("aperture"),          QStringLiteral("light source"),    QStringLiteral("brightness"),
};

struct Capture
{
    QString source, translated, corrected;
    int typeSteps, severitySteps; // Down presses from each list's first entry
    bool recurs;
    QString comment;
};

const QList<Capture> captures = {
    {QStringLiteral("Press and hold the power button for three seconds."),
     QStringLiteral("Нажмите кнопку питания на три секунды."),
     QStringLiteral("Нажмите и удерживайте кнопку питания три секунды."), 1, 2, false,
     QStringLiteral("Hold is lost: a short press does not switch the unit on.")},
    {QStringLiteral("Objective lens"), QStringLiteral("Объективная линза"), QStringLiteral("Объектив"), 0, 3, true,
     QStringLiteral("Glossary term; the same on every page.")},
    {QStringLiteral("Do not touch the lamp housing while it is hot."),
     QStringLiteral("Не трогайте корпус лампы, пока он горячий."),
     QStringLiteral("Не прикасайтесь к корпусу лампы, пока он не остынет."), 4, 0, false, QString()},
};

class StepFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

void need(bool done, const char* step)
{
    if (!done)
        throw StepFailed(step);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = deadlineMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return true;
}

void pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

void say(const QString& text)
{
    std::printf("samples: %s\n", qPrintable(text));
    std::fflush(stdout);
}

class SampleJob
{
public:
    explicit SampleJob(QString out)
        : out(std::move(out))
    {
    }

    ~SampleJob()
    {
        for (QProcess* process : {&scrivlet, &clipboardOwner, &document}) {
            process->kill();
            process->waitForFinished();
        }
    }

    void run();
    void grabScreen(const QString& path) const;

private:
    void startDocument();
    void startProgram();
    void setUpJob();
    void typeFor(int seconds, int delayMs, int thinkMs);
    void setClipboard(const QString& text);
    unsigned long pressCapture(const QString& clipboard);
    void captureError(const Capture& error);
    void stopJob();
    void exportReport(const QString& pdf);
    void checkReport(const QString& pdf);
    void grabMainWindow(const QString& path);
    void exitProgram();

    QString out;
    QTemporaryDir root;
    QString bin;
    QString dataFolder;
    QProcess document;
    QProcess scrivlet;
    QProcess clipboardOwner;
    unsigned long documentWindow = 0;
    unsigned long window = 0;
    int nextPhrase = 0;
};

void SampleJob::run()
{
    need(root.isValid(), "a scratch folder");
    bin = X11TestTools::binDir() + QLatin1Char('/');
    dataFolder = root.path() + QStringLiteral("/data/Scrivlet/");
    startDocument();
    startProgram();
    setUpJob();

    // Four stretches of typing at different paces, an error captured after each of the first three.
    QElapsedTimer worked;
    worked.start();
    need(activate(window), "the main window to the front");
    need(keys({QStringLiteral("alt+F5")}), "Alt+F5");
    need(waitFor([] { return X11TestTools::waitForWindow(mainTitle, 0, 300) == 0; }), "the start hides the window");
    say(QStringLiteral("started; typing into the document"));
    typeFor(55, 110, 1200);
    captureError(captures[0]);
    typeFor(50, 70, 600);
    captureError(captures[1]);
    typeFor(60, 160, 2500);
    captureError(captures[2]);
    typeFor(50, 90, 900);
    stopJob();
    say(QStringLiteral("stopped after %1 s").arg(worked.elapsed() / 1000));

    const QString pdf = out + QStringLiteral("/sample-report.pdf");
    exportReport(pdf);
    checkReport(pdf);
    need(click(window, commonTab), "the Common tab");
    grabMainWindow(out + QStringLiteral("/screenshot-en.png"));
    need(click(window, rusButton), "the RUS button");
    grabMainWindow(out + QStringLiteral("/screenshot-ru.png"));
    exitProgram();
    // The language the program wrote at exit is the one its window was grabbed in last.
    need(JobFiles::readBytes(root.path() + QStringLiteral("/program/settings.ini")) == "[Settings]\nLanguage=0\n",
         "RUS switched the window to Russian");
}

void SampleJob::startDocument()
{
    document.start(bin + QStringLiteral("scrivlet-testwindow"), {QStringLiteral("--title"), documentTitle});
    need(document.waitForReadyRead(deadlineMs), "the document window starts");
    documentWindow = document.readLine().trimmed().toULong();
    need(documentWindow != 0 && X11TestTools::waitForWindow(documentTitle, deadlineMs) != 0,
         "the document window is shown");
}

void SampleJob::startProgram()
{
    // A copy of the program in a folder of its own, so its settings.ini starts in English and stays out of the build.
    const QString program = root.path() + QStringLiteral("/program/");
    need(QDir().mkpath(program), "the program folder");
    for (const QString& name : {QStringLiteral("scrivlet"), QStringLiteral("libScrivletHook.so")})
        need(QFile::copy(bin + name, program + name), "copying the program");
    need(QFile::setPermissions(program + QStringLiteral("scrivlet"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
         "the program's permissions");
    QFile settings(program + QStringLiteral("settings.ini"));
    need(settings.open(QIODevice::WriteOnly) && settings.write("[Settings]\nLanguage=1\n") > 0, "settings.ini");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.path() + QStringLiteral("/data"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    scrivlet.setProcessEnvironment(env);
    scrivlet.setProcessChannelMode(QProcess::ForwardedChannels);
    scrivlet.start(program + QStringLiteral("scrivlet"), {});
    need(scrivlet.waitForStarted(), "the program starts");
    window = X11TestTools::waitForWindow(mainTitle, deadlineMs, 300);
    need(window != 0, "the main window is shown");
    pause(500);
    say(QStringLiteral("program started"));
}

void SampleJob::setUpJob()
{
    need(activate(window), "the main window to the front");
    need(click(window, {linkX, selectDocumentY}), "Select document");
    unsigned long chooser = 0;
    need(waitFor([&] { return (chooser = activeWindow()) != 0 && chooser != window; }), "the chooser opens");
    // The list finds the title by its first letters; a double click below the entries confirms it.
    need(type(documentTitle.left(20)), "typing the title into the chooser");
    need(click(chooser, {300, 240}, 2), "confirming the chooser");
    need(waitFor([&] { return activeWindow() != chooser; }), "the chooser closes");

    unsigned long dialog = 0;
    need(click(window, {linkX, enterSizeY}), "Enter size");
    need(waitFor([&] { return (dialog = activeWindow()) != 0 && dialog != window; }), "the size dialog opens");
    need(keys({QStringLiteral("ctrl+a")}) && type(QString::number(plannedSize)), "typing the size");
    need(click(dialog, okButton(dialog)), "OK in the size dialog");
    need(waitFor([&] { return activeWindow() == window; }), "the size dialog closes");

    need(click(window, {linkX, enterTimeY}), "Enter time limit");
    need(waitFor([&] { return (dialog = activeWindow()) != 0 && dialog != window; }), "the time dialog opens");
    need(type(timeLimit), "typing the time limit");
    need(click(dialog, okButton(dialog)), "OK in the time dialog");
    need(waitFor([&] { return activeWindow() == window; }), "the time dialog closes");
    say(QStringLiteral("document, size and limit set"));
}

void SampleJob::typeFor(int seconds, int delayMs, int thinkMs)
{
    need(activate(documentWindow), "the document to the front");
    // The program notices the document in front on its next tick.
    pause(tickWaitMs);
    QElapsedTimer timer;
    timer.start();
    int words = 0;
    while (timer.elapsed() < seconds * 1000) {
        const QString phrase = phrases[nextPhrase++ % phrases.size()];
        need(type(phrase + QStringLiteral(", "), delayMs), "typing into the document");
        // Now and then a word is taken back, as a reviewer does.
        if (++words % 4 == 0)
            need(keys(QStringList(6, QStringLiteral("BackSpace"))), "correcting in the document");
        pause(thinkMs);
    }
}

void SampleJob::setClipboard(const QString& text)
{
    clipboardOwner.kill();
    clipboardOwner.waitForFinished();
    // In the foreground, so that it can be ended.
    clipboardOwner.start(QStringLiteral("xclip"),
                         {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    need(clipboardOwner.waitForStarted(deadlineMs), "xclip starts");
    clipboardOwner.write(text.toUtf8());
    // Without an event loop the bytes only go out when waited for.
    need(clipboardOwner.waitForBytesWritten(deadlineMs), "the passage to xclip");
    clipboardOwner.closeWriteChannel();
    need(waitFor([&] {
             QString owned;
             X11TestTools::run(QStringLiteral("xclip"),
                               {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
                               &owned);
             return owned == text;
         }),
         "the clipboard holds the passage");
}

unsigned long SampleJob::pressCapture(const QString& clipboard)
{
    setClipboard(clipboard);
    need(activate(documentWindow), "the document to the front");
    pause(tickWaitMs);
    need(keys({QStringLiteral("alt+e")}), "Alt+E");
    unsigned long editor = 0;
    need(waitFor([&] { return (editor = X11TestTools::waitForWindow(editorTitle, 0)) != 0; }),
         "Alt+E opens the error editor");
    // Until the next tick finds the program in front, keys would still count as typed into the document.
    pause(tickWaitMs);
    return editor;
}

void SampleJob::captureError(const Capture& error)
{
    // The first capture opens the editor with the translated passage, the second fills in the correction.
    const unsigned long editor = pressCapture(error.translated);
    need(pressCapture(error.corrected) == editor, "the second Alt+E fills the open editor");
    need(activate(editor), "the editor to the front");
    need(click(editor, sourceBox) && type(error.source), "typing the source passage");
    for (auto [list, steps] : {std::pair{typeList, error.typeSteps}, std::pair{severityList, error.severitySteps}}) {
        need(click(editor, list), "opening a list of the editor");
        pause(400);
        QStringList presses(steps, QStringLiteral("Down"));
        presses.append(QStringLiteral("Return"));
        need(keys(presses), "choosing in a list of the editor");
        pause(200);
    }
    if (error.recurs)
        need(click(editor, recurrenceBox), "the recurrence box");
    if (!error.comment.isEmpty())
        need(click(editor, commentBox) && type(error.comment), "typing the comment");
    need(click(editor, okButton(editor, 41)), "OK in the editor");
    need(waitFor([] { return X11TestTools::waitForWindow(editorTitle, 0) == 0; }), "the editor closes");
    say(QStringLiteral("error captured: %1").arg(error.source));
}

void SampleJob::stopJob()
{
    // The captures brought the main window back from the tray.
    need(X11TestTools::waitForWindow(mainTitle, deadlineMs, 300) == window, "the main window is shown");
    need(activate(window), "the main window to the front");
    need(keys({QStringLiteral("alt+F7")}), "Alt+F7");
    std::optional<StateRecord> saved;
    need(waitFor([&] {
             return (saved = JobFiles::readState(dataFolder + QStringLiteral("state.dat"))) && saved->isFinished
                 && !saved->isRunning;
         }),
         "the stop saves a finished job");
    need(saved->chart.size() >= 4, "a chart point a worked minute");
    need(JobFiles::readErrors(dataFolder + QStringLiteral("errors.dat")).size() == captures.size(),
         "every capture in the error list");
    say(QStringLiteral("%1 useful keystrokes, %2 chart points").arg(saved->cnt).arg(saved->chart.size()));
}

void SampleJob::exportReport(const QString& pdf)
{
    need(click(window, {linkX, reportY}), "Report");
    need(waitFor([] { return activeTitle() == notesTitle; }), "the closing comment's dialog opens");
    const unsigned long dialog = activeWindow();
    need(type(closingComment), "typing the closing comment");
    need(click(dialog, okButton(dialog)), "OK under the closing comment");
    const QString previewTitle = QStringLiteral("Preview - ") + documentTitle;
    unsigned long preview = 0;
    need(waitFor([&] { return (preview = X11TestTools::waitForWindow(previewTitle, 0)) != 0; }), "the preview opens");
    need(activate(preview), "the preview to the front");
    need(click(preview, previewExport), "the preview's Export");
    pause(400);
    // The first entry of the menu: PDF.
    need(keys({QStringLiteral("Down"), QStringLiteral("Return")}), "choosing PDF");
    // Qt's own file dialog: the name box has the focus; a full path and Return save there.
    unsigned long fileDialog = 0;
    need(waitFor([&] { return (fileDialog = activeWindow()) != 0 && fileDialog != preview; }), "the file dialog opens");
    need(type(pdf) && keys({QStringLiteral("Return")}), "naming the PDF");
    need(waitFor([&] { return activeWindow() != fileDialog; }), "the file dialog closes");
    need(waitFor([&] { return X11TestTools::run(QStringLiteral("pdfinfo"), {pdf}) == 0; }), "the PDF is written");
    need(X11TestTools::requestClose(preview), "closing the preview");
    need(waitFor([&] { return X11TestTools::waitForWindow(previewTitle, 0) == 0; }), "the preview closes");
    say(QStringLiteral("report exported"));
}

void SampleJob::checkReport(const QString& pdf)
{
    // The report prints what the job measured: the counts are read back from the saved job, not assumed.
    const std::optional<StateRecord> saved = JobFiles::readState(dataFolder + QStringLiteral("state.dat"));
    need(saved.has_value(), "the saved job");
    QString text;
    // In reading order, with the lines of a wrapped cell joined again.
    need(X11TestTools::run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, &text) == 0,
         "pdftotext reads the PDF");
    text = text.simplified();
    QStringList expected = {documentTitle, QStringLiteral("Size of reviewed text [chars]: %1").arg(plannedSize),
                            QStringLiteral("Number of useful keystrokes: %1").arg(saved->cnt), closingComment,
                            QStringLiteral("Quality score")};
    for (const Capture& error : captures)
        expected += {error.translated, error.corrected};
    for (const QString& line : std::as_const(expected)) {
        if (!text.contains(line.simplified())) {
            say(QStringLiteral("not in the PDF: ") + line);
            need(false, "the PDF shows the job");
        }
    }
}

void SampleJob::grabMainWindow(const QString& path)
{
    need(activate(window), "the main window to the front");
    // The pointer off the window, so that no control shows it hovering.
    need(X11TestTools::run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")})
             == 0,
         "moving the pointer away");
    need(X11TestTools::run(bin + QStringLiteral("scrivlet-grab"),
                           {QStringLiteral("--caption"), mainTitle, QStringLiteral("--size"), mainSize,
                            QStringLiteral("--out"), path})
             == 0,
         "grabbing the main window");
    say(QStringLiteral("grabbed ") + QFileInfo(path).fileName());
}

void SampleJob::exitProgram()
{
    need(activate(window), "the main window to the front");
    need(click(window, {linkX, exitY}), "Exit");
    need(scrivlet.waitForFinished(deadlineMs), "the program ends");
    need(scrivlet.exitStatus() == QProcess::NormalExit && scrivlet.exitCode() == 0, "the program ends cleanly");
}

void SampleJob::grabScreen(const QString& path) const
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(path, "PNG");
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PDF and the pictures."),
                                       QStringLiteral("folder"));
    parser.addOption(outOption);
    parser.process(app);
    if (!parser.isSet(outOption) || !qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP")) {
        std::fprintf(stderr, "usage: scripts/test-desktop scrivlet-sample-job --out FOLDER\n");
        return 2;
    }
    const QString out = QDir(parser.value(outOption)).absolutePath();
    SampleJob job(out);
    try {
        job.run();
    } catch (const StepFailed& failed) {
        const QString picture = out + QStringLiteral("/failed-step.png");
        job.grabScreen(picture);
        std::fprintf(stderr, "samples: FAILED at: %s (the screen: %s)\n", failed.what(), qPrintable(picture));
        return 1;
    }
    return 0;
}
