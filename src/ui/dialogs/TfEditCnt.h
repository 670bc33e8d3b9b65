#pragma once

#include "Language.h"

#include "ModalForm.h"

class QLabel;
class QPushButton;
class QSpinBox;

class TfEditCnt : public ModalForm
{
    Q_OBJECT

public:
    explicit TfEditCnt(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (Russian or English).
    void applyTexts(Language lang);

    QLabel* Label1 = nullptr;
    QSpinBox* eCnt = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
