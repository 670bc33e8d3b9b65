#include "JobsDialog.h"

#include "JobTime.h"
#include "QualityScore.h"
#include "SafeFile.h"
#include "StandardMessage.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString tr2(qint32 language, const char* russian, const char* english)
{
    return language == 0 ? QString::fromUtf8(russian) : QString::fromUtf8(english);
}

QString dateText(double ole)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    if (!(ole > 0 && ole < 2958466))
        return QString();
    return epoch.addMSecs(static_cast<qint64>(ole * 86400000.0 + 0.5)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

JobsDialog::JobsDialog(const QString& dataFolder, qint32 lang, QWidget* parent)
    : QDialog(parent)
    , archive(dataFolder)
    , language(lang)
{
    setObjectName(QStringLiteral("fJobs"));
    setWindowTitle(tr2(language, "Работы", "Jobs"));
    resize(820, 420);
    grid = new QTableWidget(0, 6, this);
    grid->setObjectName(QStringLiteral("gridJobs"));
    grid->setHorizontalHeaderLabels(
        language == 0 ? QStringList{QStringLiteral("Документ"), QStringLiteral("Дата"), QStringLiteral("Затрачено"),
                                    QStringLiteral("Нажатия"), QStringLiteral("Ошибки"), QStringLiteral("Качество")}
                      : QStringList{QStringLiteral("Document"), QStringLiteral("Date"), QStringLiteral("Time spent"),
                                    QStringLiteral("Keystrokes"), QStringLiteral("Errors"), QStringLiteral("Quality")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setAccessibleName(windowTitle());

    openButton = new QPushButton(tr2(language, "Открыть", "Open"), this);
    deleteButton = new QPushButton(tr2(language, "Удалить", "Delete"), this);
    exportButton = new QPushButton(tr2(language, "Экспорт CSV...", "Export CSV..."), this);
    closeButton = new QPushButton(tr2(language, "Закрыть", "Close"), this);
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

void JobsDialog::refresh()
{
    entries = archive.list();
    grid->setRowCount(static_cast<int>(entries.size()));
    const QString damaged = tr2(language, "повреждена", "damaged");
    for (int row = 0; row < entries.size(); ++row) {
        const ArchivedJob& job = entries.at(row);
        QStringList cells;
        if (job.damaged) {
            cells = {job.name + QStringLiteral(" (") + damaged + QLatin1Char(')'),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString()};
        } else {
            cells = {job.title,
                     dateText(job.startTime),
                     JobTime::SecToTime(job.workSec, language),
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
    updateButtons();
}

void JobsDialog::setOpenAllowed(bool allowed)
{
    openAllowed = allowed;
    updateButtons();
}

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
    if (!openAllowed || !job || job->damaged)
        return;
    Q_EMIT openRequested(job->name);
}

void JobsDialog::deleteSelected()
{
    const ArchivedJob* job = selected();
    if (!job)
        return;
    const QString question
        = tr2(language, "Удалить работу \"%1\" из архива?", "Delete the job \"%1\" from the archive?")
              .arg(job->damaged ? job->name : job->title);
    const bool yes = confirm ? confirm(question)
                             : QMessageBox::question(this, StandardMessage::caption, question) == QMessageBox::Yes;
    if (!yes)
        return;
    const QString error = archive.remove(job->name);
    if (!error.isEmpty())
        StandardMessage::show(error, this);
    refresh();
}

QString JobsDialog::exportCsv()
{
    QString name = askCsvName ? askCsvName()
                              : QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("CSV (*.csv)"));
    if (name.isEmpty())
        return QString();
    if (!name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        name += QStringLiteral(".csv");
    return SafeFile::write(name, JobArchive::csv(entries, language),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
}
