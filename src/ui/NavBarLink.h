#pragma once

#include <QAbstractButton>
#include <QPointer>

class QAction;

// One link of the command bar: shows its action's caption, icon and enabled state, and runs the action.
class NavBarLink : public QAbstractButton
{
    Q_OBJECT

public:
    NavBarLink(QAction* action, QWidget* parent = nullptr);

    QAction* action() const { return linked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void follow();

    QPointer<QAction> linked;
    bool hovered = false;
};
