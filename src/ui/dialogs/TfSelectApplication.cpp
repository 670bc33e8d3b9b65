#include "TfSelectApplication.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfSelectApplication::TfSelectApplication(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Выберите приложение"));
    cxListBox1 = new QListWidget(this);
    bSelect = makeButton(QStringLiteral("Выбрать"), mrOk);
    Button2 = makeButton(QStringLiteral("Отмена"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxListBox1);
    layout->addWidget(bSelect);
    layout->addWidget(Button2);
}
