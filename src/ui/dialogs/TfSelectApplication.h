#pragma once

#include "ModalForm.h"

class QListWidget;
class QPushButton;

class TfSelectApplication : public ModalForm
{
    Q_OBJECT

public:
    explicit TfSelectApplication(QWidget* parent = nullptr);

    QListWidget* cxListBox1 = nullptr;
    QPushButton* bSelect = nullptr;
    QPushButton* Button2 = nullptr;
};
