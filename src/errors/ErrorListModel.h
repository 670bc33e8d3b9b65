#pragma once

#include "Language.h"

#include <QAbstractTableModel>
#include <QStringList>

struct WorkbookSheet;

class MemTable;

// The error list as the grid shows it: seven columns, the type and severity as names in the current
// language, the recurrence as a check state. Read-only: the grid never edits a value.
class ErrorListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The first seven fields of the error table, in their order.
    enum Column
    {
        clSource,
        clText,
        clEditText,
        clErrType,
        clSeverity,
        clRepeat,
        clComment,
        columnCount_
    };
    // Design widths, used as proportions of the grid's width.
    static const QList<int>& designWidths();
    // The recurrence in words, as the workbook and the report write it.
    static QString repeatText(bool repeat, Language language);

    explicit ErrorListModel(MemTable& errors, QObject* parent = nullptr);

    // The language of the lookup names.
    void setLanguage(Language language);
    Language language() const { return lang; }
    void setCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows (the name for lookups, empty for the check-box column).
    QString cellText(int row, int column) const;
    // Null reads as unchecked.
    bool repeatChecked(int row) const;
    // What the grid shows, as a workbook sheet: the band title, the captions and every row in full.
    WorkbookSheet sheet(const QString& title, const QString& sheetName) const;

private:
    MemTable& table;
    QStringList headers;
    Language lang = Language::Russian;
};
