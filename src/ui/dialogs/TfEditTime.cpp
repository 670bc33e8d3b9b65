/*
 * Builds the time prompt: a label, an hours-and-minutes editor, and OK and Cancel on a 35 px
 * bottom strip. applyTexts later puts the captions into another language.
 */
#include "TfEditTime.h"

#include "LanguageCatalogue.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

TfEditTime::TfEditTime(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(LanguageCatalogue::design(QStringLiteral("fEditTime")));
    setFixedSize(422, 69);

    Label1 = makeLabel(LanguageCatalogue::design(QStringLiteral("fEditTime.Label1")), 24, 8);
    // Starts at 00:00 until another time is set.
    eTime = new QTimeEdit(QTime(0, 0), this);
    eTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds are not in the format, so 23:59 is the latest time that can be entered.
    eTime->setTimeRange(QTime(0, 0), QTime(23, 59));
    // The height comes from the editor's own size hint, so it follows the style and font; only the
    // place and width are fixed.
    eTime->setGeometry(320, 7, 94, eTime->sizeHint().height());
    // The prompt names the box for a screen reader.
    Label1->setBuddy(eTime);

    Button2 = makeButton(LanguageCatalogue::design(QStringLiteral("fEditTime.Button2")), mrOk);
    Button1 = makeButton(LanguageCatalogue::design(QStringLiteral("fEditTime.Button1")), mrCancel);
    // OK then Cancel, right-aligned. There is no fill widget, so the label and editor keep their
    // given places.
    makeButtonPanel(35, {Button2, Button1});
}

void TfEditTime::applyTexts(qint32 lang)
{
    setWindowTitle(LanguageCatalogue::caption("fEditTime", lang));
    Label1->setText(LanguageCatalogue::caption("fEditTime.Label1", lang));
    Button1->setText(LanguageCatalogue::caption("fEditTime.Button1", lang));
    Button2->setText(LanguageCatalogue::caption("fEditTime.Button2", lang));
}
