#pragma once

#include "ModalForm.h"

class QLabel;
class QPushButton;

// The notice dialog of the monitor: one line of text and Close; its caption never changes.
class TfDialog : public ModalForm
{
    Q_OBJECT

public:
    explicit TfDialog(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (0 or 1).
    void applyTexts(qint32 lang);

    // Sets the notice and the width of the window. On X11 the frame belongs to the window manager, so the
    // width given is the width of the window we control (the client area); the height stays as designed.
    void setNotice(const QString& text, int width);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
};
