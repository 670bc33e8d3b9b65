/*
 * Lays out command links in a single fixed-width column and paints the bar's gradient, separators
 * and right border. addLink and addSeparator advance a running top offset and record each entry in
 * order, a null pointer standing for a separator; paintEvent walks that list from the top margin
 * to place the separator lines.
 */
#include "NavBar.h"

#include "NavBarLink.h"

#include <QLinearGradient>
#include <QPainter>

NavBar::NavBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(barWidth);
}

NavBarLink* NavBar::addLink(QAction* action)
{
    auto* link = new NavBarLink(action, this);
    // The width leaves sideMargin on both sides and one more pixel for the border line drawn at
    // the right edge: 217 − 8 − 1 = 208.
    link->setGeometry(sideMargin, nextTop, barWidth - 2 * sideMargin - 1, linkHeight);
    nextTop += linkHeight;
    entries.append(link);
    return link;
}

void NavBar::addSeparator()
{
    nextTop += separatorHeight;
    entries.append(nullptr);
}

void NavBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0xe6, 0xf0, 0xfd));
    fill.setColorAt(1, QColor(0xc9, 0xdc, 0xf5));
    painter.fillRect(rect(), fill);

    // Separators: a dark line with a light one below, across the link column.
    int top = topMargin;
    for (const NavBarLink* entry : entries) {
        if (entry) {
            top += linkHeight;
            continue;
        }
        const int y = top + separatorHeight / 2;
        painter.setPen(QColor(0x9e, 0xbc, 0xe4));
        painter.drawLine(sideMargin + 6, y, width() - sideMargin - 7, y);
        painter.setPen(QColor(0xf6, 0xfa, 0xff));
        painter.drawLine(sideMargin + 6, y + 1, width() - sideMargin - 7, y + 1);
        top += separatorHeight;
    }

    painter.setPen(QColor(0x65, 0x93, 0xcf));
    painter.drawLine(width() - 1, 0, width() - 1, height());
}
