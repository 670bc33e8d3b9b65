#pragma once

#include "Language.h"

#include "ModalForm.h"

class QLabel;
class QPushButton;
class QTimeEdit;

class TfEditTime : public ModalForm
{
    Q_OBJECT

public:
    explicit TfEditTime(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (Russian or English).
    void applyTexts(Language lang);

    QLabel* Label1 = nullptr;
    QTimeEdit* eTime = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
