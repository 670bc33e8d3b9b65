#pragma once

#include <QTableView>

// The grid of the error list: whole rows selected, nothing edited in place, the columns sharing out the
// width by their design proportions, and each row as tall as its longest text.
class ErrorGrid : public QTableView
{
    Q_OBJECT

public:
    explicit ErrorGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // Shares the width out again and fits every row to its text.
    void fitToContents();

Q_SIGNALS:
    // A double click anywhere in the grid, on a row or not.
    void gridDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void shareWidth();
};
