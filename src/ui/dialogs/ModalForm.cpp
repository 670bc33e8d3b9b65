#include "ModalForm.h"

#include <QKeyEvent>
#include <QPushButton>

ModalForm::ModalForm(QWidget* parent)
    : QDialog(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
}

void ModalForm::reject()
{
    done(mrCancel);
}

void ModalForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton* ModalForm::makeButton(const QString& caption, int result)
{
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}
