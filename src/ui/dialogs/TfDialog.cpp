#include "TfDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfDialog::TfDialog(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Scrivlet"));
    Label1 = new QLabel(this);
    Button1 = makeButton(QStringLiteral("Закрыть"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Button1);
}
