/*
 * Mirrors a QAction on a flat button that takes no focus: follow copies the action's text, icon,
 * enabled state and tooltip on every change of the action, and a click triggers the action. A
 * hovered flag kept by the enter and leave events, together with the button's down state, chooses
 * which highlight paintEvent draws.
 */
#include "NavBarLink.h"

#include <QAction>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>

NavBarLink::NavBarLink(QAction* action, QWidget* parent)
    : QAbstractButton(parent)
    , linked(action)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(action, &QAction::changed, this, &NavBarLink::follow);
    // The action is the connection's context, so Qt drops the connection when the action is
    // destroyed and the lambda never calls through a dead pointer.
    connect(this, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    follow();
}

QSize NavBarLink::sizeHint() const
{
    return QSize(200, 28);
}

void NavBarLink::follow()
{
    // linked is a QPointer and reads null once the action is destroyed; the link then keeps its
    // last caption and state.
    if (!linked)
        return;
    setText(linked->text());
    setIcon(linked->icon());
    setEnabled(linked->isEnabled());
    // A tooltip equal to the caption would only repeat the visible text, so it is cleared.
    setToolTip(linked->toolTip() == linked->text() ? QString() : linked->toolTip());
    // Clears the highlight flag on disabling, so an enabled-again link does not show a stale hover
    // before the mouse re-enters.
    if (!isEnabled())
        hovered = false;
    update();
}

void NavBarLink::enterEvent(QEnterEvent* event)
{
    hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavBarLink::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void NavBarLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isEnabled() && (hovered || isDown())) {
        QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
        if (isDown()) {
            fill.setColorAt(0, QColor(0xfb, 0xd0, 0x8a));
            fill.setColorAt(1, QColor(0xf7, 0xa9, 0x44));
        } else {
            fill.setColorAt(0, QColor(0xff, 0xf6, 0xd2));
            fill.setColorAt(1, QColor(0xff, 0xd9, 0x86));
        }
        painter.setPen(QColor(0xe0, 0xb0, 0x50));
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, 3, 3);
    }

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QRect iconRect(10, (height() - 16) / 2, 16, 16);
    icon().paint(&painter, iconRect, Qt::AlignCenter, mode);

    painter.setPen(isEnabled() ? QColor(0x15, 0x42, 0x8b) : QColor(0x8d, 0x9c, 0xb3));
    const QRect textRect = rect().adjusted(34, 0, -4, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}
