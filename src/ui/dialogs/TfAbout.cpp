#include "TfAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfAbout::TfAbout(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("О программе..."));
    Label1 = new QLabel(this);
    Button1 = makeButton(QStringLiteral("Закрыть"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Button1);
}
