/*
 * Presents the error records of a MemTable as a read-only Qt table model. It turns the table's
 * before-and-after signals into the model's begin and end calls, so attached views stay in step.
 * Type and severity ids show as catalogue names in the current language, and Repeat shows as a
 * check state with no text. sheet() copies the same records, with names in place of ids, for a
 * workbook export.
 */
#include "ErrorListModel.h"

#include "ErrorCatalogue.h"
#include "MemTable.h"
#include "SystemTexts.h"
#include "Tdm.h"
#include "WorkbookSheet.h"

// Seven column widths, handed to the workbook sheet along with the captions. The list is built
// once and shared.
const QList<int>& ErrorListModel::designWidths()
{
    static const QList<int> widths{180, 177, 178, 98, 84, 61, 132};
    return widths;
}

ErrorListModel::ErrorListModel(MemTable& errors, QObject* parent)
    : QAbstractTableModel(parent)
    , table(errors)
{
    // MemTable must emit each about-to signal before its change and the matching signal after it,
    // one row at a time. Otherwise the begin and end calls here would not pair.
    connect(&table, &MemTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(&table, &MemTable::reset, this, [this] { endResetModel(); });
    connect(&table, &MemTable::aboutToInsert, this, [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(&table, &MemTable::inserted, this, [this] { endInsertRows(); });
    connect(&table, &MemTable::aboutToRemove, this, [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&table, &MemTable::removed, this, [this] { endRemoveRows(); });
    // A changed record repaints its whole row.
    connect(&table, &MemTable::changed, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount_ - 1)); });
}

void ErrorListModel::setLanguage(Language language)
{
    // An unchanged language emits nothing. A change refreshes only the columns from type to
    // severity, whose names depend on it.
    if (lang == language)
        return;
    lang = language;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, clErrType), index(rowCount() - 1, clSeverity));
}

// Announces every column's header even when the new list is shorter. headerData then gives nothing
// for columns past the list's end.
void ErrorListModel::setCaptions(const QStringList& captions)
{
    headers = captions;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
}

int ErrorListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table.recordCount();
}

int ErrorListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString ErrorListModel::cellText(int row, int column) const
{
    const QVariant value = table.value(row, column);
    switch (column) {
    case clErrType:
        return ErrorCatalogue::typeName(Tdm::idOf(value), lang);
    case clSeverity:
        return ErrorCatalogue::severityName(Tdm::idOf(value), lang);
    case clRepeat:
        // Empty, because the Repeat cell is drawn from its check state.
        return QString();
    default:
        return value.toString();
    }
}

bool ErrorListModel::repeatChecked(int row) const
{
    return table.value(row, clRepeat).toBool();
}

QVariant ErrorListModel::data(const QModelIndex& index, int role) const
{
    // A row past the record count, such as row 5 of 5 records, gives an empty value without
    // reading the table.
    if (!index.isValid() || index.row() >= table.recordCount() || index.column() >= columnCount_)
        return {};
    if (role == Qt::DisplayRole && index.column() != clRepeat)
        return cellText(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == clRepeat)
        return repeatChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant ErrorListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return {};
}

Qt::ItemFlags ErrorListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Neither editable nor user-checkable, so the grid cannot change a record or tick Repeat.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString ErrorListModel::repeatText(bool repeat, Language language)
{
    // Any language but Russian gets the English words.
    const SystemTexts& texts = SystemTexts::of(language);
    return repeat ? texts.yes : texts.no;
}

WorkbookSheet ErrorListModel::sheet(const QString& title, const QString& sheetName) const
{
    WorkbookSheet result;
    result.title = title;
    result.sheetName = sheetName;
    result.captions = headers;
    result.widths = designWidths();
    result.yes = repeatText(true, lang);
    result.no = repeatText(false, lang);
    // Ids become names here while repeat stays a bool. The yes and no words travel with the sheet.
    const QList<ErrorRecord> errors = Tdm::records(table);
    result.rows.reserve(errors.size());
    for (const ErrorRecord& error : errors) {
        WorkbookRow out;
        out.source = error.source;
        out.text = error.text;
        out.editText = error.editText;
        out.type = ErrorCatalogue::typeName(error.typeErr, lang);
        out.severity = ErrorCatalogue::severityName(error.severity, lang);
        out.repeat = error.repeat;
        out.comment = error.comment;
        result.rows.append(out);
    }
    return result;
}
