#pragma once

#include <QList>
#include <QWidget>

class NavBarLink;
class QAction;

// The command bar at the left of the main window: one column of links, each bound to an action,
// with separators between the groups.
class NavBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barWidth = 217;
    static constexpr int topMargin = 6;
    static constexpr int sideMargin = 4;
    static constexpr int linkHeight = 28;
    static constexpr int separatorHeight = 11;

    explicit NavBar(QWidget* parent = nullptr);

    NavBarLink* addLink(QAction* action);
    void addSeparator();

    // The links and separators top to bottom; a separator is a null entry.
    const QList<NavBarLink*>& items() const { return entries; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<NavBarLink*> entries;
    int nextTop = topMargin;
};
