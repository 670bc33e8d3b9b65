#include "TfEditTime.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TfEditTime::TfEditTime(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Задать время работы"));
    Label1 = new QLabel(QStringLiteral("Введите требуемое время для редактирования:"), this);
    eTime = new QTimeEdit(QTime(0, 0), this);
    eTime->setDisplayFormat(QStringLiteral("HH:mm"));
    Button2 = makeButton(QStringLiteral("Применить"), mrOk);
    Button1 = makeButton(QStringLiteral("Отмена"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(eTime);
    layout->addWidget(Button2);
    layout->addWidget(Button1);
}
