#include "TfComment.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfComment::TfComment(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Комментарий редактора"));
    setFixedSize(672, 139);

    Label1 = makeLabel(QStringLiteral("Комментарий редактора"), 8, 5);
    // Nothing clears the memo: the comment typed last is offered again at the next report.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 24, 656, 65);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);

    Button2 = makeButton(QStringLiteral("Применить"), mrOk);
    Button1 = makeButton(QStringLiteral("Отмена"), mrCancel);
    makeButtonPanel(35, {Button2, Button1});
}
