#pragma once

#include "JobArchive.h"
#include "Language.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

// The archived jobs: document, date, time spent, keystrokes, errors and quality score, newest first, with
// Open, Delete (after a question) and Export as CSV. Damaged entries are listed as damaged and cannot be opened.
class JobsDialog : public QDialog
{
    Q_OBJECT

public:
    // The archive of the data folder (ending in a separator).
    JobsDialog(const QString& dataFolder, Language language, QWidget* parent = nullptr);

    // Reads the archive again.
    void refresh();
    // Whether Open may replace the current job now (no job runs).
    void setOpenAllowed(bool allowed);
    const QList<ArchivedJob>& jobs() const { return entries; }
    // The entry of the selected row, or null.
    const ArchivedJob* selected() const;

    // Seams the tests answer in place of a person: the question before deleting, the CSV file's name.
    std::function<bool(const QString& question)> confirm;
    std::function<QString()> askCsvName;

    QTableWidget* grid = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* closeButton = nullptr;

    void openSelected();
    void deleteSelected();
    // Empty text on success or when cancelled, else why it failed.
    QString exportCsv();

Q_SIGNALS:
    // Open was asked for an entry; the window makes it the current job and answers with an error text.
    void openRequested(const QString& name);

private:
    void updateButtons();

    JobArchive archive;
    Language language;
    bool openAllowed = true;
    QList<ArchivedJob> entries;
};
