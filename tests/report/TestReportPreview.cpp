#include "ReportPreview.h"
#include "ScopedQtTranslation.h"

#include "ReportFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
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
};

void TestReportPreview::opensModelessAtActualSize()
{
    QWidget owner;
    owner.show();
    QPointer<ReportPreview> preview
        = ReportPreview::open(ReportFixture::input(1, ReportFixture::threeErrors()), &owner);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    QCOMPARE(preview->windowModality(), Qt::NonModal);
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
    QTRY_VERIFY(preview.isNull());
}

void TestReportPreview::keepsItsSnapshot()
{
    ReportInput input = ReportFixture::input(1, ReportFixture::threeErrors());
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(input));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    input.figures.document = QStringLiteral("another document");
    input.figures.language = 0;
    input.rows = ReportFixture::shortRows(300);
    QCOMPARE(preview->document().title, ReportFixture::figures(1).document);
    QCOMPARE(preview->document().pages.size(), 1);
    QCOMPARE(preview->previewWidget()->pageCount(), 1);
    preview->previewWidget()->updatePreview();
    QCOMPARE(preview->previewWidget()->pageCount(), 1);
}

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
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(ReportFixture::input(0, ReportFixture::threeErrors())));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    QList<ReportPreview::ExportKind> asked;
    preview->askFileName = [&](ReportPreview::ExportKind asking) {
        asked.append(asking);
        return dir.filePath(name);
    };
    preview->showError = [](const QString& error) {
        QFAIL(qPrintable(error));
    };
    const auto kindOf = ReportPreview::ExportKind(kind);
    QAction* action = kindOf == ReportPreview::ExportKind::Pdf ? preview->exportPdfAction
        : kindOf == ReportPreview::ExportKind::Png             ? preview->exportPngAction
                                                               : preview->exportSvgAction;
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(asked, QList<ReportPreview::ExportKind>{kindOf});
    QCOMPARE(head(dir.filePath(written), magic.size()), magic);
}

void TestReportPreview::cancelledOrFailedExport()
{
    QTemporaryDir dir;
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(ReportFixture::input(1, {})));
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

void TestReportPreview::pageNavigation()
{
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(ReportFixture::input(1, ReportFixture::shortRows(200))));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    QPrintPreviewWidget* pages = preview->previewWidget();
    const int count = int(preview->document().pages.size());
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

void TestReportPreview::printsToThePrinterChosen()
{
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    std::unique_ptr<ReportPreview> preview(ReportPreview::open(ReportFixture::input(1, ReportFixture::shortRows(120))));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);

    // Cancelling the print dialog prints nothing.
    preview->askPrint = [&](QPrinter* printer) {
        printer->setOutputFileName(printed);
        return false;
    };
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
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1)) {
        if (bytes.mid(at, 12) != "/Type /Pages")
            ++pageObjects;
    }
    QCOMPARE(pageObjects, int(preview->document().pages.size()));

    // A page set-up that the user confirms is taken and the preview redrawn.
    preview->askPageSetup = [](QPrinter* printer) {
        printer->setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    preview->pageSetupAction->trigger();
    QCOMPARE(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(preview->previewWidget()->pageCount(), int(preview->document().pages.size()));
}

void TestReportPreview::qtTextsFollowTheLanguage()
{
    const QString english = QStringLiteral("Save As");
    const auto saveAs = [] {
        return QCoreApplication::translate("QFileDialog", "Save As");
    };
    QCOMPARE(saveAs(), english);
    {
        const ScopedQtTranslation english1(1);
        QVERIFY(!english1.isInstalled());
        QCOMPARE(saveAs(), english);
    }
    {
        const ScopedQtTranslation russian(0);
        QVERIFY2(russian.isInstalled(), "qt6-translations-l10n (scripts/install-deps) provides qtbase_ru");
        QCOMPARE(saveAs(), QStringLiteral("Сохранить как"));
    }
    // Gone with the dialog it served.
    QCOMPARE(saveAs(), english);

    std::unique_ptr<ReportPreview> russian(ReportPreview::open(ReportFixture::input(0, {})));
    russian->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(russian->printAction->text(), QStringLiteral("Печать"));
    QCOMPARE(russian->exportPdfAction->text(), QStringLiteral("Экспорт в PDF..."));
    std::unique_ptr<ReportPreview> english2(ReportPreview::open(ReportFixture::input(1, {})));
    english2->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(english2->printAction->text(), QStringLiteral("Print"));
}

QTEST_MAIN(TestReportPreview)
#include "TestReportPreview.moc"
