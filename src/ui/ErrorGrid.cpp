/*
 * A table view for the error list that selects one whole row at a time, never edits in place,
 * shares its viewport width among the columns in the proportions ErrorListModel::designWidths
 * gives, and makes each row as tall as its wrapped text. fitToContents runs when a model is set,
 * on every resize, and after each data change, row insertion or reset of the model. A double click
 * on the viewport becomes the gridDoubleClicked signal instead of the view's own handling.
 */
#include "ErrorGrid.h"

#include "ErrorListModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>

ErrorGrid::ErrorGrid(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    // A row may be taller than the grid: scrolling by pixels keeps all of its text reachable.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setCornerButtonEnabled(false);
}

void ErrorGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (!model)
        return;
    // Rows follow their texts whenever the texts change.
    auto refit = [this] {
        QTimer::singleShot(0, this, &ErrorGrid::fitToContents);
    };
    connect(model, &QAbstractItemModel::dataChanged, this, refit);
    connect(model, &QAbstractItemModel::rowsInserted, this, refit);
    connect(model, &QAbstractItemModel::modelReset, this, refit);
    fitToContents();
}

void ErrorGrid::fitToContents()
{
    // Widths first: with word wrap on, a row's height depends on its column widths, so resizing
    // rows before sharing the width would fit them to the old widths.
    shareWidth();
    resizeRowsToContents();
}

void ErrorGrid::shareWidth()
{
    const QList<int>& widths = ErrorListModel::designWidths();
    int total = 0;
    for (int width : widths)
        total += width;
    const int available = viewport()->width();
    // Nothing changes while there is no model, while the design widths do not add up to more than
    // zero, or while the viewport has no width yet.
    if (!model() || total <= 0 || available <= 0)
        return;
    int used = 0;
    for (int column = 0; column < widths.size(); ++column) {
        // The last column takes what rounding left, so the columns always fill the width exactly.
        const int width = column + 1 == widths.size() ? available - used : available * widths.at(column) / total;
        setColumnWidth(column, width);
        used += width;
    }
}

void ErrorGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitToContents();
}

bool ErrorGrid::viewportEvent(QEvent* event)
{
    // Returning true keeps QTableView from handling the double click itself, so the signal is the
    // only response.
    if (event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT gridDoubleClicked();
        return true;
    }
    return QTableView::viewportEvent(event);
}
