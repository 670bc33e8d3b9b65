#pragma once

#include "Language.h"
#include "ReportInput.h"
#include "ReportPage.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
struct SystemTexts;

// The report's preview window: modeless, opened at 100 %, with print, page set-up, zoom, page navigation,
// export to PDF, PNG pages and SVG, and a switch for the quality section. It holds the snapshot it was opened
// with and lays it out anew only when that switch changes, so later changes to the job, the error list or the
// language never alter it.
class ReportPreview : public QWidget
{
    Q_OBJECT

public:
    enum class ExportKind
    {
        Pdf,
        Png,
        Svg
    };

    // Lays the snapshot out and shows it in a new preview that deletes itself when closed.
    static ReportPreview* open(const ReportInput& snapshot, QWidget* parent = nullptr,
                               const QString& settingsFolder = QString());

    // The quality section's switch is read from and written to settings.ini in settingsFolder (ending in a
    // separator); an empty folder stands for the folder the quality keys are kept in.
    explicit ReportPreview(ReportInput snapshot, QWidget* parent = nullptr, const QString& settingsFolder = QString());
    ~ReportPreview() override;

    const ReportDocument& document() const { return report; }
    const ReportInput& snapshot() const { return input; }
    QPrintPreviewWidget* previewWidget() const { return preview; }
    QPrinter* printer() const { return printerDevice.get(); }

    // Seams, so tests can answer in place of the user. Each default shows the real dialog.
    // The file to export to, or an empty text when the user cancels.
    std::function<QString(ExportKind)> askFileName;
    // Whether to go on printing / with the new page set-up.
    std::function<bool(QPrinter*)> askPrint;
    std::function<bool(QPrinter*)> askPageSetup;
    // Tells the user an export or a print job failed.
    std::function<void(const QString&)> showError;

    QAction* printAction = nullptr;
    QAction* pageSetupAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* actualSizeAction = nullptr;
    QAction* fitWidthAction = nullptr;
    QAction* firstPageAction = nullptr;
    QAction* previousPageAction = nullptr;
    QAction* nextPageAction = nullptr;
    QAction* lastPageAction = nullptr;
    QAction* exportPdfAction = nullptr;
    QAction* exportPngAction = nullptr;
    QAction* exportSvgAction = nullptr;
    // Checked while the quality section is printed; disabled for a snapshot without a quality table.
    QAction* qualityAction = nullptr;

private:
    const SystemTexts& texts() const;
    void paintPages(QPrinter* target);
    void print();
    void pageSetup();
    void exportTo(ExportKind kind);
    void updatePageActions();
    QString defaultFileName(ExportKind kind);
    void setQualityShown(bool shown);

    ReportInput input;
    QString settingsFolder;
    ReportDocument report;
    Language language;
    std::unique_ptr<QPrinter> printerDevice;
    QPrintPreviewWidget* preview = nullptr;
    QToolBar* toolBar = nullptr;
    QLabel* pageLabel = nullptr;
    bool painted = false; // whether the last painting of the pages began
};
