#pragma once

#include "ModalForm.h"

class QLabel;
class QPushButton;

class TfDialog : public ModalForm
{
    Q_OBJECT

public:
    explicit TfDialog(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
};
