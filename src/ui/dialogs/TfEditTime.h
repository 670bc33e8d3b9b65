#pragma once

#include "ModalForm.h"

class QLabel;
class QPushButton;
class QTimeEdit;

class TfEditTime : public ModalForm
{
    Q_OBJECT

public:
    explicit TfEditTime(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (0 or 1).
    void applyTexts(qint32 lang);

    QLabel* Label1 = nullptr;
    QTimeEdit* eTime = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
