#pragma once

#include "ModalForm.h"

class QLabel;
class QPushButton;

class TfAbout : public ModalForm
{
    Q_OBJECT

public:
    explicit TfAbout(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
};
