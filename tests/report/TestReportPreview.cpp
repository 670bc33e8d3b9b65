/*
 * Exercises the report preview window through its public actions and the function hooks it exposes
 * (askFileName, askPrint, askPageSetup, showError), so exports, printing and page set-up run
 * without real dialogs. Each test opens a preview on a fixture input and, where it owns the
 * window, turns off delete-on-close so a unique_ptr is its only owner. It then triggers actions
 * and checks the preview widget, the laid-out document, the files written and the messages
 * reported. The quality-switch tests also give the preview a folder, so that its settings.ini is
 * read and written there. They check that the section is added or removed, that pages are laid out
 * again and that the choice persists.
 */
#include "ReportPreview.h"
#include "ScopedQtTranslation.h"

#include "ReportFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {
// Reads at most bytes from the start of path; a missing or unopenable file gives an empty array,
// so a comparison with an expected file signature simply fails.
QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// True only when the file opens for writing and every byte is written; a short write counts as
// failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The tests treat an element named QualityTitle on any page as the quality section being in the
// document.
bool hasQualitySection(const ReportDocument& document)
{
    for (const ReportPage& page : document.pages) {
        if (page.find(QStringLiteral("QualityTitle")))
            return true;
    }
    return false;
}

// Attaches the fixture's quality table to a short-row input; without it the quality action stays
// disabled, as qualitySwitchIsRemembered checks at its end.
ReportInput scored(Language language, int rows)
{
    ReportInput input = ReportFixture::input(language, ReportFixture::shortRows(rows));
    input.quality = ReportFixture::quality(language);
    return input;
}

// A preview the test owns, reading and writing settings.ini in folder.
std::unique_ptr<ReportPreview> openPreview(const ReportInput& input, const QString& folder)
{
    // The folder gets a trailing slash because the preview uses it as a prefix for settings.ini;
    // turning off WA_DeleteOnClose keeps a closed window alive, so the unique_ptr stays its sole
    // owner.
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(input, nullptr, folder + QLatin1Char('/')));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    return preview;
}
} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void opensModelessAtActualSize();
    void keepsItsSnapshot();
    void exportsThroughTheSeam_data();
    void exportsThroughTheSeam();
    void cancelledOrFailedExport();
    void pageNavigation();
    void printsToThePrinterChosen();
    void qtTextsFollowTheLanguage();
    void qualitySwitchLaysOutAgain_data();
    void qualitySwitchLaysOutAgain();
    void qualitySwitchIsRemembered();
    void qualitySwitchWithoutSettingsFile();
};

// With an owner, the preview must be its own non-modal window at 100% custom zoom, showing one A4
// portrait page for the three error rows; zoom in and out move the factor either side of 1.0, and
// actual size brings it back.
void TestReportPreview::opensModelessAtActualSize()
{
    QWidget owner;
    owner.show();
    // QPointer turns null when the widget is destroyed, which lets the last check see that closing
    // freed it.
    QPointer<ReportPreview> preview
        = ReportPreview::open(ReportFixture::input(Language::English, ReportFixture::threeErrors()), &owner);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    QCOMPARE(preview->windowModality(), Qt::NonModal);
    // No active modal widget means the preview does not block its owner.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(preview->previewWidget()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    QCOMPARE(preview->previewWidget()->zoomFactor(), 1.0);
    QCOMPARE(preview->previewWidget()->pageCount(), 1);
    QCOMPARE(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(preview->printer()->pageLayout().orientation(), QPageLayout::Portrait);

    preview->zoomInAction->trigger();
    QVERIFY(preview->previewWidget()->zoomFactor() > 1.0);
    preview->actualSizeAction->trigger();
    QCOMPARE(preview->previewWidget()->zoomFactor(), 1.0);
    preview->zoomOutAction->trigger();
    QVERIFY(preview->previewWidget()->zoomFactor() < 1.0);

    // Closing it frees it.
    preview->close();
    // QTRY_ polls, because delete-on-close frees the widget through deleteLater on a later pass of
    // the event loop.
    QTRY_VERIFY(preview.isNull());
}

// The preview must lay out its own copy of the input taken at open: changing the caller's title,
// language and rows afterwards must leave the title and the single page as they were.
void TestReportPreview::keepsItsSnapshot()
{
    ReportInput input = ReportFixture::input(Language::English, ReportFixture::threeErrors());
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(input));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    input.figures.document = QStringLiteral("another document");
    input.figures.language = Language::Russian;
    input.rows = ReportFixture::shortRows(300);
    QCOMPARE(preview->document().title, ReportFixture::figures(Language::English).document);
    QCOMPARE(preview->document().pages.size(), 1);
    QCOMPARE(preview->previewWidget()->pageCount(), 1);
    // updatePreview runs the page painting again, so a preview that read the caller's changed
    // input would now show many pages for 300 rows.
    preview->previewWidget()->updatePreview();
    QCOMPARE(preview->previewWidget()->pageCount(), 1);
}

// Each row gives the export kind, the name the file hook answers, the file expected on disk and
// that format's leading bytes; the row without a suffix expects .pdf to be appended.
void TestReportPreview::exportsThroughTheSeam_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("PDF") << int(ReportPreview::ExportKind::Pdf) << QStringLiteral("report.pdf")
                         << QStringLiteral("report.pdf") << QByteArray("%PDF-");
    QTest::newRow("PDF without suffix") << int(ReportPreview::ExportKind::Pdf) << QStringLiteral("report")
                                        << QStringLiteral("report.pdf") << QByteArray("%PDF-");
    QTest::newRow("PNG") << int(ReportPreview::ExportKind::Png) << QStringLiteral("page.png")
                         << QStringLiteral("page.png") << QByteArray("\x89PNG");
    QTest::newRow("SVG") << int(ReportPreview::ExportKind::Svg) << QStringLiteral("page.svg")
                         << QStringLiteral("page.svg") << QByteArray("<?xml");
}

void TestReportPreview::exportsThroughTheSeam()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);

    QTemporaryDir dir;
    std::unique_ptr<ReportPreview> preview(
        ReportPreview::open(ReportFixture::input(Language::Russian, ReportFixture::threeErrors())));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    QList<ReportPreview::ExportKind> asked;
    // Stands in for the save dialog: it records which kind was asked for and answers with a path
    // in the temporary folder.
    preview->askFileName = [&](ReportPreview::ExportKind asking) {
        asked.append(asking);
        return dir.filePath(name);
    };
    // Every row is expected to succeed, so any reported error fails the test with its text.
    preview->showError = [](const QString& error) {
        QFAIL(qPrintable(error));
    };
    const auto kindOf = ReportPreview::ExportKind(kind);
    QAction* action = kindOf == ReportPreview::ExportKind::Pdf ? preview->exportPdfAction
        : kindOf == ReportPreview::ExportKind::Png             ? preview->exportPngAction
                                                               : preview->exportSvgAction;
    QVERIFY(action->isEnabled());
    action->trigger();
    // Exactly one prompt, and of the kind of the action triggered.
    QCOMPARE(asked, QList<ReportPreview::ExportKind>{kindOf});
    // Comparing only the leading bytes confirms the format without parsing the file.
    QCOMPARE(head(dir.filePath(written), magic.size()), magic);
}

// An empty name from the hook counts as cancelling, so nothing is written and nothing is reported.
// A path inside a folder that does not exist cannot be written and must give exactly one non-empty
// message.
void TestReportPreview::cancelledOrFailedExport()
{
    QTemporaryDir dir;
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(ReportFixture::input(Language::English, {})));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList errors;
    preview->showError = [&errors](const QString& error) {
        errors.append(error);
    };

    preview->askFileName = [](ReportPreview::ExportKind) {
        return QString();
    };
    preview->exportPdfAction->trigger();
    QVERIFY(errors.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());

    preview->askFileName = [&dir](ReportPreview::ExportKind) {
        return dir.filePath(QStringLiteral("gone/report.pdf"));
    };
    preview->exportPdfAction->trigger();
    QCOMPARE(errors.size(), 1);
    QVERIFY(!errors.first().isEmpty());
}

// With 200 rows there are at least three pages. currentPage counts from 1, first and previous are
// disabled on page 1, and next and last are disabled on the last page.
void TestReportPreview::pageNavigation()
{
    std::unique_ptr<ReportPreview> preview(
        ReportPreview::open(ReportFixture::input(Language::English, ReportFixture::shortRows(200))));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    QPrintPreviewWidget* pages = preview->previewWidget();
    const int count = int(preview->document().pages.size());
    // At least three pages, so that stepping back from the last page lands on a page other than
    // the first.
    QVERIFY(count >= 3);
    QCOMPARE(pages->pageCount(), count);
    QCOMPARE(pages->currentPage(), 1);
    QVERIFY(!preview->firstPageAction->isEnabled());
    QVERIFY(!preview->previousPageAction->isEnabled());
    QVERIFY(preview->nextPageAction->isEnabled());

    preview->nextPageAction->trigger();
    QCOMPARE(pages->currentPage(), 2);
    QVERIFY(preview->previousPageAction->isEnabled());
    preview->lastPageAction->trigger();
    QCOMPARE(pages->currentPage(), count);
    QVERIFY(!preview->nextPageAction->isEnabled());
    QVERIFY(!preview->lastPageAction->isEnabled());
    preview->previousPageAction->trigger();
    QCOMPARE(pages->currentPage(), count - 1);
    preview->firstPageAction->trigger();
    QCOMPARE(pages->currentPage(), 1);
}

// askPrint gets the preview's own printer and returns whether to print; here it sends output to a
// PDF file so the test can count the pages printed.
void TestReportPreview::printsToThePrinterChosen()
{
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    std::unique_ptr<ReportPreview> preview(
        ReportPreview::open(ReportFixture::input(Language::English, ReportFixture::shortRows(120))));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);

    // Cancelling the print dialog prints nothing.
    preview->askPrint = [&](QPrinter* printer) {
        printer->setOutputFileName(printed);
        return false;
    };
    // The output name is set, but the hook answers false, so no file may appear.
    preview->printAction->trigger();
    QVERIFY(!QFile::exists(printed));

    preview->askPrint = [&](QPrinter* printer) {
        printer->setOutputFileName(printed);
        return true;
    };
    preview->printAction->trigger();
    QCOMPARE(head(printed, 5), QByteArray("%PDF-"));
    QFile file(printed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    int pageObjects = 0;
    // Counts "/Type /Page" entries but skips "/Type /Pages", the page-tree node that shares the
    // prefix (12 bytes is the length of "/Type /Pages"). For example, three page objects plus one
    // Pages node count as 3.
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1)) {
        if (bytes.mid(at, 12) != "/Type /Pages")
            ++pageObjects;
    }
    QCOMPARE(pageObjects, int(preview->document().pages.size()));

    // A print that cannot start says so, naming where it was to go.
    QStringList errors;
    // From here on, errors are collected rather than left to the preview's own reporting.
    preview->showError = [&](const QString& message) {
        errors.append(message);
    };
    // The subfolder does not exist, so the printer cannot begin; the message must quote this path.
    const QString nowhere = dir.filePath(QStringLiteral("missing/printed.pdf"));
    preview->askPrint = [&](QPrinter* printer) {
        printer->setOutputFileName(nowhere);
        return true;
    };
    preview->printAction->trigger();
    QCOMPARE(errors, QStringList{QStringLiteral("Printing to \"%1\" could not start.").arg(nowhere)});

    // A page set-up that the user confirms is taken and the preview redrawn.
    preview->askPageSetup = [](QPrinter* printer) {
        printer->setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    // The set-up hook turns the preview's printer to landscape; the test then expects the preview
    // widget's page count to match the document's page count again.
    preview->pageSetupAction->trigger();
    QCOMPARE(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(preview->previewWidget()->pageCount(), int(preview->document().pages.size()));
}

// Qt's own texts come from a ScopedQtTranslation. For English nothing is installed, because Qt's
// source strings are already English. For Russian the qtbase catalogue is installed while the
// object lives.
void TestReportPreview::qtTextsFollowTheLanguage()
{
    const QString english = QStringLiteral("Save As");
    const auto saveAs = [] {
        return QCoreApplication::translate("QFileDialog", "Save As");
    };
    QCOMPARE(saveAs(), english);
    {
        const ScopedQtTranslation english1(Language::English);
        QVERIFY(!english1.isInstalled());
        QCOMPARE(saveAs(), english);
    }
    {
        // Fails with a hint naming the package that provides qtbase_ru when the catalogue is not
        // found.
        const ScopedQtTranslation russian(Language::Russian);
        QVERIFY2(russian.isInstalled(), "qt6-translations-l10n (scripts/install-deps) provides qtbase_ru");
        QCOMPARE(saveAs(), QStringLiteral("Сохранить как"));
    }
    // Gone with the dialog it served.
    QCOMPARE(saveAs(), english);

    // Two previews of different languages are open at once, and each must keep its own action
    // texts.
    std::unique_ptr<ReportPreview> russian(ReportPreview::open(ReportFixture::input(Language::Russian, {})));
    russian->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(russian->printAction->text(), QStringLiteral("Печать"));
    QCOMPARE(russian->exportPdfAction->text(), QStringLiteral("Экспорт в PDF..."));
    std::unique_ptr<ReportPreview> english2(ReportPreview::open(ReportFixture::input(Language::English, {})));
    english2->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(english2->printAction->text(), QStringLiteral("Print"));
}

// Language 0 is Russian and 1 English, as the casts and text checks in the test show. pageAfter is
// the page shown after switching the section off while on page 2. With 15 rows, 2 pages become 1,
// so the view falls back to 1; with 120 rows, 4 become 3 and page 2 still exists.
void TestReportPreview::qualitySwitchLaysOutAgain_data()
{
    QTest::addColumn<qint32>("language");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pagesWith");
    QTest::addColumn<int>("pagesWithout");
    QTest::addColumn<int>("pageAfter"); // shown after switching off on page 2
    // The section needs a page of its own after 15 rows; page 2 is gone without it.
    QTest::newRow("Russian, own page") << 0 << 15 << 2 << 1 << 1;
    QTest::newRow("English, own page") << 1 << 15 << 2 << 1 << 1;
    // A long list: the page shown stays where it still exists.
    QTest::newRow("long list") << 1 << 120 << 4 << 3 << 2;
}

void TestReportPreview::qualitySwitchLaysOutAgain()
{
    QFETCH(qint32, language);
    QFETCH(int, rows);
    QFETCH(int, pagesWith);
    QFETCH(int, pagesWithout);
    QFETCH(int, pageAfter);
    QTemporaryDir folder;
    const std::unique_ptr<ReportPreview> preview
        = openPreview(scored(static_cast<Language>(language), rows), folder.path());
    QAction* quality = preview->qualityAction;
    // The action must carry the object name qualityAction, so that lookup by name finds this same
    // object.
    QCOMPARE(preview->findChild<QAction*>(QStringLiteral("qualityAction")), quality);
    QCOMPARE(quality->text(), language == 0 ? QStringLiteral("Качество") : QStringLiteral("Quality"));
    QCOMPARE(quality->toolTip(),
             language == 0 ? QStringLiteral("Оценка качества в конце отчета")
                           : QStringLiteral("Quality score at the end of the report"));
    // The whole bar fits the window's usual width: no button hides behind the overflow arrow.
    QVERIFY2(preview->findChild<QToolBar*>()->sizeHint().width() <= 920,
             qPrintable(QString::number(preview->findChild<QToolBar*>()->sizeHint().width())));
    QVERIFY(quality->isCheckable() && quality->isEnabled());
    // No settings file: the section is printed.
    QVERIFY(quality->isChecked());
    QVERIFY(hasQualitySection(preview->document()));
    QPrintPreviewWidget* pages = preview->previewWidget();
    QCOMPARE(pages->pageCount(), pagesWith);

    // Moving to page 2 first shows what the switch does to the current page.
    preview->nextPageAction->trigger();
    QCOMPARE(pages->currentPage(), 2);
    quality->trigger();
    QVERIFY(!quality->isChecked());
    QVERIFY(!hasQualitySection(preview->document()));
    QCOMPARE(preview->document().pages.size(), pagesWithout);
    QCOMPARE(pages->pageCount(), pagesWithout);
    QCOMPARE(pages->currentPage(), pageAfter);
    // Next stays enabled only if the page shown is not the last: 1 < 1 is false, 2 < 3 is true.
    QCOMPARE(preview->nextPageAction->isEnabled(), pageAfter < pagesWithout);

    quality->trigger();
    QVERIFY(hasQualitySection(preview->document()));
    QCOMPARE(pages->pageCount(), pagesWith);
    // Switching back on keeps the page shown rather than returning to page 2.
    QCOMPARE(pages->currentPage(), pageAfter);
    // The snapshot is laid out again, not anything newer.
    QCOMPARE(preview->document().title, ReportFixture::figures(static_cast<Language>(language)).document);
}

// The file has a comment line, CRLF endings, another section and a Quality key already set.
// Turning the switch off must append exactly "InReport=0\r\n"; because Quality is the last
// section, the key lands at the end and everything before it is kept byte for byte.
void TestReportPreview::qualitySwitchIsRemembered()
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("settings.ini"));
    const QByteArray before("; mine\r\n[Settings]\r\nLanguage=1\r\n[Quality]\r\nMajor=7\r\n");
    QVERIFY(writeFile(ini, before));
    {
        const std::unique_ptr<ReportPreview> preview = openPreview(scored(Language::English, 3), folder.path());
        QVERIFY(preview->qualityAction->isChecked());
        preview->qualityAction->trigger();
        // 1000 bytes covers the whole small file, so this compares the complete content.
        QCOMPARE(head(ini, 1000), before + "InReport=0\r\n");
    }
    // A later preview, as after a restart, starts without the section; switching it on is written back.
    {
        const std::unique_ptr<ReportPreview> preview = openPreview(scored(Language::Russian, 3), folder.path());
        // A Russian preview still reads InReport=0, so the choice is not kept per language.
        QVERIFY(!preview->qualityAction->isChecked());
        QVERIFY(!hasQualitySection(preview->document()));
        preview->qualityAction->trigger();
        QVERIFY(hasQualitySection(preview->document()));
        QCOMPARE(head(ini, 1000), before + "InReport=1\r\n");
    }
    // A snapshot without a quality table offers no switch, and the file keeps its choice.
    const std::unique_ptr<ReportPreview> preview
        = openPreview(ReportFixture::input(Language::English, {}), folder.path());
    // Opening a preview with its switch disabled must not rewrite the file either.
    QVERIFY(!preview->qualityAction->isEnabled());
    QVERIFY(!hasQualitySection(preview->document()));
    QCOMPARE(head(ini, 1000), before + "InReport=1\r\n");
}

void TestReportPreview::qualitySwitchWithoutSettingsFile()
{
    // A settings file that cannot be read is not overwritten; the switch still acts on the preview.
    QTemporaryDir folder;
    // A directory named settings.ini cannot be read or written as a file.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("settings.ini")));
    const std::unique_ptr<ReportPreview> preview = openPreview(scored(Language::English, 3), folder.path());
    QVERIFY(preview->qualityAction->isChecked());
    preview->qualityAction->trigger();
    QVERIFY(!preview->qualityAction->isChecked());
    QVERIFY(!hasQualitySection(preview->document()));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("settings.ini"))).isDir());
    // Only that directory remains, so no replacement or temporary file was left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("settings.ini")});
}

QTEST_MAIN(TestReportPreview)
#include "TestReportPreview.moc"
