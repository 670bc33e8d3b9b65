#include "TfEditTime.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

TfEditTime::TfEditTime(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Задать время работы"));
    setFixedSize(422, 69);

    Label1 = makeLabel(QStringLiteral("Введите требуемое время для редактирования:"), 24, 8);
    eTime = new QTimeEdit(QTime(0, 0), this);
    eTime->setDisplayFormat(QStringLiteral("HH:mm"));
    eTime->setTimeRange(QTime(0, 0), QTime(23, 59));
    eTime->setGeometry(320, 7, 94, eTime->sizeHint().height());

    Button2 = makeButton(QStringLiteral("Применить"), mrOk);
    Button1 = makeButton(QStringLiteral("Отмена"), mrCancel);
    makeButtonPanel(35, {Button2, Button1});
}
