#pragma once

#include "Language.h"

#include "ModalForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfComment : public ModalForm
{
    Q_OBJECT

public:
    explicit TfComment(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (Russian or English).
    void applyTexts(Language lang);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
