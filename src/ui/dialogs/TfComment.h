#pragma once

#include "ModalForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfComment : public ModalForm
{
    Q_OBJECT

public:
    explicit TfComment(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (0 or 1).
    void applyTexts(qint32 lang);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
