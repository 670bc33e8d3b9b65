/*
 * Base for small modal dialogs with a fixed font, hand-placed labels and a bottom row of equal
 * buttons. makeLabel and makeButton create children and remember labels; makeButtonPanel lays out
 * the buttons and an optional fill widget, and should come after the buttons exist. When shown,
 * labels are resized to their final text and the dialog is centred. Enter and Escape are handled
 * here instead of by QDialog's default-button logic.
 */
#include "ModalForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int buttonMargin = 3;
constexpr int buttonWidth = 75;
} // namespace

ModalForm::ModalForm(QWidget* parent)
    : QDialog(parent)
{
    // Without Tahoma, Liberation Sans keeps the designed layout: the prompts end before the edit fields,
    // where the wider default sans-serif would run under them.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    setFont(font);
}

void ModalForm::reject()
{
    // Closing the window ends with mrCancel, the same result a Cancel button would pass.
    done(mrCancel);
}

void ModalForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape is swallowed, so it never reaches QDialog, which would reject the dialog.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button without the default role ignores Enter; here it acts like Space on the focused button,
        // and on anything else Enter does nothing.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ModalForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system, such as restoring, skip the resizing and keep the position
    // the person left.
    if (event->spontaneous())
        return;
    // Label texts may have changed after makeLabel, so their size is taken again just before the
    // first paint.
    for (QLabel* label : std::as_const(autoSizeLabels))
        label->adjustSize();
    centreOnScreen();
}

void ModalForm::centreOnScreen()
{
    const QScreen* target = screen();
    if (!target)
        return;
    const QRect area = target->geometry();
    const QSize outer = frameGeometry().size();
    // Uses the frame size on the whole screen: a 400-pixel frame on a 1920-pixel screen lands at x
    // 760.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

QPushButton* ModalForm::makeButton(const QString& caption, int result)
{
    auto* button = new QPushButton(caption, this);
    // No button is default, so Enter is left to keyPressEvent and only clicks the focused button.
    button->setAutoDefault(false);
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QLabel* ModalForm::makeLabel(const QString& text, int left, int top)
{
    auto* label = new QLabel(text, this);
    label->move(left, top);
    label->adjustSize();
    autoSizeLabels.append(label);
    return label;
}

void ModalForm::makeButtonPanel(int height, const QList<QPushButton*>& buttons, QWidget* fill)
{
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(height);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(buttonMargin, buttonMargin, buttonMargin, buttonMargin);
    row->setSpacing(2 * buttonMargin);
    row->addStretch();
    for (QPushButton* button : buttons) {
        // A panel 30 high gives buttons 75 by 24, inside 3-pixel margins.
        button->setFixedSize(buttonWidth, height - 2 * buttonMargin);
        row->addWidget(button);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (fill) {
        auto* box = new QVBoxLayout;
        box->setContentsMargins(buttonMargin, buttonMargin, buttonMargin, buttonMargin);
        box->addWidget(fill);
        column->addLayout(box);
    } else {
        // Without a fill widget, the stretch pushes the button panel to the bottom.
        column->addStretch();
    }
    column->addWidget(Panel1);
}
