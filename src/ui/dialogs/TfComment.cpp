#include "TfComment.h"

#include "LanguageCatalogue.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfComment::TfComment(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(LanguageCatalogue::design(QStringLiteral("fComment")));
    setFixedSize(672, 139);

    Label1 = makeLabel(LanguageCatalogue::design(QStringLiteral("fComment.Label1")), 8, 5);
    // Nothing clears the memo: the comment typed last is offered again at the next report.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 24, 656, 65);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    // The prompt names the memo for a screen reader.
    Label1->setBuddy(Memo1);

    Button2 = makeButton(LanguageCatalogue::design(QStringLiteral("fComment.Button2")), mrOk);
    Button1 = makeButton(LanguageCatalogue::design(QStringLiteral("fComment.Button1")), mrCancel);
    makeButtonPanel(35, {Button2, Button1});
}

void TfComment::applyTexts(qint32 lang)
{
    setWindowTitle(LanguageCatalogue::caption("fComment", lang));
    Label1->setText(LanguageCatalogue::caption("fComment.Label1", lang));
    Button1->setText(LanguageCatalogue::caption("fComment.Button1", lang));
    Button2->setText(LanguageCatalogue::caption("fComment.Button2", lang));
}
