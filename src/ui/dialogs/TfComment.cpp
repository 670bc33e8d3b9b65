#include "TfComment.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfComment::TfComment(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Комментарий редактора"));
    Label1 = new QLabel(QStringLiteral("Комментарий редактора"), this);
    Memo1 = new QPlainTextEdit(this);
    Button2 = makeButton(QStringLiteral("Применить"), mrOk);
    Button1 = makeButton(QStringLiteral("Отмена"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Memo1);
    layout->addWidget(Button2);
    layout->addWidget(Button1);
}
