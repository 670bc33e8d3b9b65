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

    QLabel* Label1 = nullptr;
    QTimeEdit* eTime = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
