#include "TfEditCnt.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

TfEditCnt::TfEditCnt(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Задать объем редактирования"));
    Label1 = new QLabel(QStringLiteral("Введите количество символов редактируемого текста с пробелами:"), this);
    eCnt = new QSpinBox(this);
    eCnt->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Button2 = makeButton(QStringLiteral("Применить"), mrOk);
    Button1 = makeButton(QStringLiteral("Отмена"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(eCnt);
    layout->addWidget(Button2);
    layout->addWidget(Button1);
}
