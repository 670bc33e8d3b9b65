/*
 * Lists the job archive of a data folder in a six-column table and acts on the selected row. The
 * constructor builds the grid and buttons and ends with refresh, which reloads entries from the
 * archive and rebuilds every row; selected maps the grid's current row back into entries, and
 * updateButtons derives each button's state from it. Open only emits openRequested, leaving the
 * switch of job to the receiver, while Delete and Export work on the archive and the file system
 * directly. The confirm and askCsvName callbacks, when set, replace the message box and the file
 * dialog.
 */
#include "JobsDialog.h"

#include "FigureTexts.h"
#include "QualityScore.h"
#include "SafeFile.h"
#include "StandardMessage.h"
#include "SystemTexts.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Reads ole as days since 1899-12-30, fractions being the time of day, rounded to the nearest
// millisecond: 1.5 gives 36 hours, so 1899-12-31 12:00.
QString dateText(double ole)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Zero, negative, too large or NaN values fail the test and give empty text.
    if (!(ole > 0 && ole < 2958466))
        return QString();
    return epoch.addMSecs(static_cast<qint64>(ole * 86400000.0 + 0.5)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

JobsDialog::JobsDialog(const QString& dataFolder, Language lang, QWidget* parent)
    : QDialog(parent)
    , archive(dataFolder)
    , language(lang)
{
    setObjectName(QStringLiteral("fJobs"));
    const SystemTexts& texts = SystemTexts::of(language);
    setWindowTitle(texts.jobsTitle);
    resize(820, 420);
    grid = new QTableWidget(0, 6, this);
    grid->setObjectName(QStringLiteral("gridJobs"));
    grid->setHorizontalHeaderLabels(texts.jobsColumns);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setAccessibleName(windowTitle());

    openButton = new QPushButton(texts.jobsOpen, this);
    deleteButton = new QPushButton(texts.jobsDelete, this);
    exportButton = new QPushButton(texts.jobsExport, this);
    closeButton = new QPushButton(texts.jobsClose, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    for (QPushButton* button : {openButton, deleteButton, exportButton, closeButton})
        button->setAutoDefault(false);

    connect(openButton, &QPushButton::clicked, this, &JobsDialog::openSelected);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &JobsDialog::openSelected);
    connect(deleteButton, &QPushButton::clicked, this, &JobsDialog::deleteSelected);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString error = exportCsv();
        if (!error.isEmpty())
            StandardMessage::show(error, this);
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableWidget::itemSelectionChanged, this, &JobsDialog::updateButtons);
    refresh();
}

// Replaces entries wholesale, so any pointer from selected becomes invalid here.
void JobsDialog::refresh()
{
    entries = archive.list();
    grid->setRowCount(static_cast<int>(entries.size()));
    const QString& damaged = SystemTexts::of(language).jobDamaged;
    for (int row = 0; row < entries.size(); ++row) {
        const ArchivedJob& job = entries.at(row);
        QStringList cells;
        // A damaged entry shows its file name with the damaged mark in the first cell and leaves
        // the other five empty.
        if (job.damaged) {
            cells = {job.name + QStringLiteral(" (") + damaged + QLatin1Char(')'),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString()};
        } else {
            // A negative score means none was recorded and is shown as "-".
            cells = {job.title,
                     dateText(job.startTime),
                     FigureTexts(language, QStringLiteral(".")).timeSpent(job.workSec),
                     QString::number(job.cnt),
                     QString::number(job.errors),
                     job.scoreHundredths < 0 ? QStringLiteral("-")
                                             : QualityScore::hundredthsText(job.scoreHundredths, QStringLiteral("."))};
        }
        for (int column = 0; column < cells.size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    if (!entries.isEmpty())
        grid->selectRow(0);
    // Called even after selectRow, because with an empty list no selection change fires and the
    // buttons would keep their old state.
    updateButtons();
}

void JobsDialog::setOpenAllowed(bool allowed)
{
    openAllowed = allowed;
    updateButtons();
}

// The grid can keep a current row while nothing is selected, so both are checked before the row is
// trusted as an index into entries.
const ArchivedJob* JobsDialog::selected() const
{
    const int row = grid->currentRow();
    if (row < 0 || row >= entries.size() || grid->selectedItems().isEmpty())
        return nullptr;
    return &entries.at(row);
}

void JobsDialog::updateButtons()
{
    const ArchivedJob* job = selected();
    openButton->setEnabled(openAllowed && job && !job->damaged);
    deleteButton->setEnabled(job != nullptr);
    exportButton->setEnabled(!entries.isEmpty());
}

void JobsDialog::openSelected()
{
    const ArchivedJob* job = selected();
    // Checked again here because a double click reaches this slot directly, whatever the Open
    // button's state.
    if (!openAllowed || !job || job->damaged)
        return;
    Q_EMIT openRequested(job->name);
}

void JobsDialog::deleteSelected()
{
    const ArchivedJob* job = selected();
    if (!job)
        return;
    // A damaged entry has no readable title, so the question names its file instead.
    const QString question = SystemTexts::of(language).deleteJobQuestion.arg(job->damaged ? job->name : job->title);
    const bool yes = confirm ? confirm(question)
                             : QMessageBox::question(this, StandardMessage::caption, question) == QMessageBox::Yes;
    if (!yes)
        return;
    const QString error = archive.remove(job->name);
    if (!error.isEmpty())
        StandardMessage::show(error, this);
    // Reloads even after a failed removal, so the table shows what the archive really holds.
    refresh();
}

QString JobsDialog::exportCsv()
{
    // An empty name means the person cancelled, which is reported as success with no file written.
    QString name = askCsvName ? askCsvName()
                              : QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("CSV (*.csv)"));
    if (name.isEmpty())
        return QString();
    // "jobs" becomes "jobs.csv"; "JOBS.CSV" is kept as it is.
    if (!name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        name += QStringLiteral(".csv");
    // Writes the entries as last listed, not a fresh read; the file gets read and write for the
    // owner and read for group and others.
    return SafeFile::write(name, JobArchive::csv(entries, language),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
}
