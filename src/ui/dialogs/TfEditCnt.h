#pragma once

#include "ModalForm.h"

class QLabel;
class QPushButton;
class QSpinBox;

class TfEditCnt : public ModalForm
{
    Q_OBJECT

public:
    explicit TfEditCnt(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (0 or 1).
    void applyTexts(qint32 lang);

    QLabel* Label1 = nullptr;
    QSpinBox* eCnt = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
