#include "TfEditCnt.h"

#include "LanguageCatalogue.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

TfEditCnt::TfEditCnt(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(LanguageCatalogue::design(QStringLiteral("fEditCnt")));
    setFixedSize(502, 70);

    Label1 = makeLabel(LanguageCatalogue::design(QStringLiteral("fEditCnt.Label1")), 21, 8);
    eCnt = new QSpinBox(this);
    // No limits of its own: any signed 32-bit size the caller holds can be shown and handed back.
    eCnt->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    eCnt->setSingleStep(1);
    eCnt->setGeometry(384, 8, 97, eCnt->sizeHint().height());
    // The prompt names the box for a screen reader.
    Label1->setBuddy(eCnt);

    Button2 = makeButton(LanguageCatalogue::design(QStringLiteral("fEditCnt.Button2")), mrOk);
    Button1 = makeButton(LanguageCatalogue::design(QStringLiteral("fEditCnt.Button1")), mrCancel);
    makeButtonPanel(35, {Button2, Button1});
}

void TfEditCnt::applyTexts(qint32 lang)
{
    setWindowTitle(LanguageCatalogue::caption("fEditCnt", lang));
    Label1->setText(LanguageCatalogue::caption("fEditCnt.Label1", lang));
    Button1->setText(LanguageCatalogue::caption("fEditCnt.Button1", lang));
    Button2->setText(LanguageCatalogue::caption("fEditCnt.Button2", lang));
}
