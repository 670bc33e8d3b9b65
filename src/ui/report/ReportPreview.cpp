/*
 * Shows a report in a non-modal print preview window that deletes itself when closed. Its toolbar
 * offers printing, page setup, zoom, page navigation, export and a toggle for the quality score.
 * The constructor lays the report out from a snapshot of the input and sets up an A4 printer with
 * the report's margins. It hands that printer to a QPrintPreviewWidget, which calls paintPages
 * whenever it needs pages. Dialogs and error messages go through the askFileName, askPrint,
 * askPageSetup and showError function members, so each can be replaced. After printing, print
 * checks whether pages were painted and whether the queue refused the job.
 */
#include "ReportPreview.h"

#include "PrintQueue.h"
#include "QualitySettings.h"
#include "ReportExport.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "ScopedQtTranslation.h"
#include "SystemTexts.h"

#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

ReportPreview* ReportPreview::open(const ReportInput& snapshot, QWidget* parent, const QString& settingsFolder)
{
    // The returned pointer must not be used after the window is closed, because WA_DeleteOnClose
    // deletes it then.
    auto* window = new ReportPreview(snapshot, parent, settingsFolder);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

ReportPreview::ReportPreview(ReportInput snapshot, QWidget* parent, const QString& settingsFolder)
    : QWidget(parent, Qt::Window)
    , input(std::move(snapshot))
    , settingsFolder(settingsFolder.isEmpty() ? QualitySettings::folder() : settingsFolder)
    , language(input.figures.language)
    , printerDevice(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Read once: it decides both the first layout and the checked state of the quality toggle.
    const bool qualityShown = QualitySettings::read(this->settingsFolder).inReport;
    report = ReportLayout::editorsReport(input, qualityShown);

    // Non-modal, so the main window stays usable while the preview is open.
    setWindowModality(Qt::NonModal);
    setWindowTitle(texts().previewTitle + QStringLiteral(" - ") + report.title);

    // The system's default printer unless the user picks another; the report's own paper and margins.
    printerDevice->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(report.margin, report.margin, report.margin, report.margin),
                                             QPageLayout::Millimeter));
    // The print queue lists the job under the report's title.
    printerDevice->setDocName(report.title);
    printerDevice->setCreator(QStringLiteral("Scrivlet"));

    toolBar = new QToolBar(this);
    preview = new QPrintPreviewWidget(printerDevice.get(), this);
    // paintRequested fires for each refresh of the preview and for print. previewChanged keeps the
    // page buttons and label in step.
    connect(preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    connect(preview, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageActions);

    // Adds a toolbar action with a shortcut, where an empty key sequence means none. The slot may
    // be a member function or a lambda, hence auto.
    const auto add = [this](const QString& label, QKeySequence shortcut, auto slot) {
        QAction* action = toolBar->addAction(label);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    printAction = add(texts().print, QKeySequence::Print, &ReportPreview::print);
    pageSetupAction = add(texts().pageSetup, QKeySequence(), &ReportPreview::pageSetup);
    toolBar->addSeparator();
    zoomInAction = add(texts().zoomIn, QKeySequence::ZoomIn, [this] { preview->zoomIn(); });
    zoomOutAction = add(texts().zoomOut, QKeySequence::ZoomOut, [this] { preview->zoomOut(); });
    // Ctrl+0 returns to an exact factor of 1.0 in custom zoom mode.
    actualSizeAction = add(QStringLiteral("100 %"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
    });
    fitWidthAction = add(texts().fitWidth, QKeySequence(), [this] { preview->fitToWidth(); });
    toolBar->addSeparator();
    // Page navigation as the style's arrows, its words as tool tips, so the bar fits a window of page width.
    const auto navigation
        = [&add, this](QStyle::StandardPixmap icon, const QString& label, QKeySequence shortcut, auto slot) {
              QAction* action = add(label, shortcut, slot);
              action->setIcon(style()->standardIcon(icon));
              action->setToolTip(label);
              return action;
          };
    firstPageAction
        = navigation(QStyle::SP_MediaSkipBackward, texts().firstPage, QKeySequence(Qt::CTRL | Qt::Key_Home), [this] {
              // Pages count from 1. Each navigation updates the buttons at once. updatePageActions
              // disables the actions at either end, so previous and next never ask for page 0 or a
              // page past the last.
              preview->setCurrentPage(1);
              updatePageActions();
          });
    previousPageAction = navigation(QStyle::SP_ArrowLeft, texts().previousPage, QKeySequence(Qt::Key_PageUp), [this] {
        preview->setCurrentPage(preview->currentPage() - 1);
        updatePageActions();
    });
    // Sits between the previous and next buttons and shows the current page and the page count.
    pageLabel = new QLabel(this);
    pageLabel->setContentsMargins(8, 0, 8, 0);
    toolBar->addWidget(pageLabel);
    nextPageAction = navigation(QStyle::SP_ArrowRight, texts().nextPage, QKeySequence(Qt::Key_PageDown), [this] {
        preview->setCurrentPage(preview->currentPage() + 1);
        updatePageActions();
    });
    lastPageAction
        = navigation(QStyle::SP_MediaSkipForward, texts().lastPage, QKeySequence(Qt::CTRL | Qt::Key_End), [this] {
              preview->setCurrentPage(preview->pageCount());
              updatePageActions();
          });
    toolBar->addSeparator();

    // The three export formats behind one button, as one "Export" entry.
    auto* exportMenu = new QMenu(this);
    exportPdfAction = exportMenu->addAction(texts().exportPdf);
    exportPngAction = exportMenu->addAction(texts().exportPng);
    exportSvgAction = exportMenu->addAction(texts().exportSvg);
    connect(exportPdfAction, &QAction::triggered, this, [this] { exportTo(ExportKind::Pdf); });
    connect(exportPngAction, &QAction::triggered, this, [this] { exportTo(ExportKind::Png); });
    connect(exportSvgAction, &QAction::triggered, this, [this] { exportTo(ExportKind::Svg); });
    auto* exportButton = new QToolButton(this);
    exportButton->setText(texts().exportMenu);
    exportButton->setMenu(exportMenu);
    // A click opens the menu at once; the button has no action of its own.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    toolBar->addWidget(exportButton);
    // While a screen reader listens, the button's interface was made with the button, before it had its menu: asked
    // again, the program's factory offers the menu's entries as the button's children.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(exportButton))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    toolBar->addSeparator();

    // Whether the report ends with the quality score; a short word, so the bar still fits a page-wide window.
    qualityAction = toolBar->addAction(texts().quality);
    qualityAction->setObjectName(QStringLiteral("qualityAction"));
    qualityAction->setToolTip(texts().qualityTip);
    qualityAction->setCheckable(true);
    qualityAction->setChecked(qualityShown);
    // Disabled when the snapshot has no quality score, since there would be nothing to add.
    qualityAction->setEnabled(input.quality.has_value());
    // Toggling lays the report out again and saves the choice, in setQualityShown.
    connect(qualityAction, &QAction::toggled, this, &ReportPreview::setQualityShown);

    // The bar's overflow button, shown when the window is narrower than the bar, is an arrow without words.
    if (auto* more = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(texts().moreCommands);

    // The toolbar sits above the preview with no margins, so the preview fills the rest of the
    // window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(preview);

    // The file dialog is translated into the report's language while the ScopedQtTranslation
    // lives. The filter matches the chosen kind, and the suggested path comes from
    // defaultFileName. An empty result means cancel.
    askFileName = [this](ExportKind kind) {
        const ScopedQtTranslation translation(this->language);
        QString filter;
        switch (kind) {
        case ExportKind::Pdf:
            filter = QStringLiteral("PDF (*.pdf)");
            break;
        case ExportKind::Png:
            filter = QStringLiteral("PNG (*.png)");
            break;
        case ExportKind::Svg:
            filter = QStringLiteral("SVG (*.svg)");
            break;
        }
        return QFileDialog::getSaveFileName(this, QString(), defaultFileName(kind), filter);
    };
    // True only when the user accepts. The dialog may change the printer's destination and paper,
    // which print then checks.
    askPrint = [this](QPrinter* target) {
        const ScopedQtTranslation translation(this->language);
        QPrintDialog dialog(target, this);
        return dialog.exec() == QDialog::Accepted;
    };
    askPageSetup = [this](QPrinter* target) {
        const ScopedQtTranslation translation(this->language);
        QPageSetupDialog dialog(target, this);
        return dialog.exec() == QDialog::Accepted;
    };
    showError = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Scrivlet"), message);
    };

    // The whole A4 page at 100 %, as far as the screen allows.
    QSize size(920, 1120);
    // With a primary screen, the size is capped at 90 % of its free area. For example, an
    // available 1920×1040 gives 1728×936, so the window becomes 920×936.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    // Starts at 100 %, and the page buttons are set before the first previewChanged arrives.
    preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview->setZoomFactor(1.0);
    updatePageActions();
}

ReportPreview::~ReportPreview()
{
    // The preview draws on the printer: it goes first.
    delete preview;
    preview = nullptr;
}

const SystemTexts& ReportPreview::texts() const
{
    // Uses the language fixed at construction, so every text of this window stays in one language.
    return SystemTexts::of(language);
}

// Called by the preview widget both for display and for print. It draws every page of the current
// layout, one sheet each. It sets painted only once the painter has begun on the target, which
// print checks.
void ReportPreview::paintPages(QPrinter* target)
{
    QPainter painter;
    // If the painter cannot begin, nothing is drawn and painted keeps its value.
    if (!painter.begin(target))
        return;
    painted = true;
    // The pages keep the report's own layout; the printer's margins decide where the sheet's corner lies.
    const QRectF paintRect = target->pageLayout().paintRect(QPageLayout::Millimeter);
    // Device units per millimetre: at 1200 dpi, for example, 1200 / 25.4 ≈ 47.24.
    const qreal unitsPerMm = target->resolution() / 25.4;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        // newPage is called only between pages, so N pages give N sheets with no blank one at the
        // end.
        if (i > 0)
            target->newPage();
        ReportPainter::paint(painter, report.pages[i], unitsPerMm, paintRect.topLeft());
    }
    painter.end();
}

void ReportPreview::print()
{
    // The paper is the report's, as Page Setup left it: Qt's print dialog puts in the queue's default paper
    // (Letter for many drivers), which would print the A4 pages scaled and shifted.
    const QPageLayout layout = printerDevice->pageLayout();
    // Nothing is printed when there is no dialog function or the user cancels.
    if (!askPrint || !askPrint(printerDevice.get()))
        return;
    if (!printerDevice->pageLayout().isEquivalentTo(layout))
        printerDevice->setPageLayout(layout);
    // The name used in messages: the output file when printing to a file, otherwise the printer.
    const QString target
        = printerDevice->outputFileName().isEmpty() ? printerDevice->printerName() : printerDevice->outputFileName();
    // Reset so the flag shows whether this print painted. preview->print() emits paintRequested,
    // and this same-thread connection runs paintPages before print() returns.
    painted = false;
    preview->print();
    QString error;
    if (!painted) {
        error = texts().printNotStarted.arg(target);
    } else if (PrintQueue::sendsToQueue(*printerDevice)) {
        const QString refusal = PrintQueue::refusal();
        if (!refusal.isEmpty())
            error = texts().printRefused.arg(target, refusal);
    }
    if (!error.isEmpty() && showError)
        showError(error);
}

void ReportPreview::pageSetup()
{
    // Only an accepted page setup repaints, with the new paper and margins.
    if (askPageSetup && askPageSetup(printerDevice.get()))
        preview->updatePreview();
}

QString ReportPreview::defaultFileName(ExportKind kind)
{
    QString name = report.title;
    // A window title is no file name: keep it readable but free of path separators and the like.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    // Cut to at most 100 characters after trimming. A title of only spaces or nothing ends up
    // empty and gets the fallback name.
    name = name.trimmed().left(100);
    if (name.isEmpty())
        name = QStringLiteral("report");
    // The suggestion points into the user's documents folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suffix = kind == ExportKind::Pdf ? QStringLiteral(".pdf")
        : kind == ExportKind::Png                  ? QStringLiteral(".png")
                                                   : QStringLiteral(".svg");
    return folder + QLatin1Char('/') + name + suffix;
}

void ReportPreview::exportTo(ExportKind kind)
{
    if (!askFileName)
        return;
    QString path = askFileName(kind);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    const QString suffix = kind == ExportKind::Pdf ? QStringLiteral(".pdf")
        : kind == ExportKind::Png                  ? QStringLiteral(".png")
                                                   : QStringLiteral(".svg");
    // The suffix is compared without case, so "Out.PDF" stays as it is and "out" becomes
    // "out.pdf".
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString error;
    // Each writer's message is shown only when it is not empty; an empty one counts as success.
    switch (kind) {
    case ExportKind::Pdf:
        error = ReportExport::writePdf(report, path);
        break;
    case ExportKind::Png:
        error = ReportExport::writePng(report, path);
        break;
    case ExportKind::Svg:
        error = ReportExport::writeSvg(report, path);
        break;
    }
    if (!error.isEmpty() && showError)
        showError(error);
}

void ReportPreview::setQualityShown(bool shown)
{
    // The page is kept across the new layout, clamped because there may now be fewer pages. On
    // page 5 of 5, if hiding the score leaves 4, the preview goes to page 4. The max with 1 keeps
    // the range valid when there are no pages.
    const int page = preview->currentPage();
    // Rebuilt from the same snapshot; only the quality score differs.
    report = ReportLayout::editorsReport(input, shown);
    preview->updatePreview();
    // Set after updatePreview, so the clamp uses the page count of the new layout.
    preview->setCurrentPage(std::clamp(page, 1, std::max(preview->pageCount(), 1)));
    updatePageActions();
    // The choice holds for the next reports too; a file that cannot be written leaves only this preview changed.
    QualitySettings::writeInReport(settingsFolder, shown);
}

void ReportPreview::updatePageActions()
{
    // Runs after every preview change and navigation. First and previous are disabled on page 1,
    // next and last on the last page. For example, page 2 of 3 enables all four.
    const int count = preview->pageCount();
    const int current = preview->currentPage();
    firstPageAction->setEnabled(current > 1);
    previousPageAction->setEnabled(current > 1);
    nextPageAction->setEnabled(current < count);
    lastPageAction->setEnabled(current < count);
    // For example, "2 / 3" on page 2 of 3.
    pageLabel->setText(QStringLiteral("%1 / %2").arg(current).arg(count));
    // "1 / 3" alone says little when read out.
    pageLabel->setAccessibleName(texts().pageOfPages.arg(current).arg(count));
}
