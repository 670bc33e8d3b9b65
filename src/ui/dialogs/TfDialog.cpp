/*
 * Builds the notice dialog: a label at the top left and a Close button on a 35 px bottom strip.
 * setNotice swaps the text and width, while the height stays at clientHeight.
 */
#include "TfDialog.h"

#include "LanguageCatalogue.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int clientHeight = 75;
} // namespace

TfDialog::TfDialog(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Scrivlet"));
    setFixedSize(251, clientHeight);

    Label1 = makeLabel(QString(), 12, 10);
    // Close gives Cancel, the only result this dialog returns.
    Button1 = makeButton(LanguageCatalogue::design(QStringLiteral("fDialog.Button1")), mrCancel);
    makeButtonPanel(35, {Button1});
}

void TfDialog::setNotice(const QString& text, int width)
{
    Label1->setText(text);
    // Sized to the new text at once, so it fits even while the dialog is already shown.
    Label1->adjustSize();
    setFixedSize(width, clientHeight);
}

void TfDialog::applyTexts(qint32 lang)
{
    Button1->setText(LanguageCatalogue::caption("fDialog.Button1", lang));
}
