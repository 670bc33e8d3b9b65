#pragma once

#include "ModalForm.h"

#include <functional>

class QLabel;
class QPushButton;

// The About box: the logo, the web address as a link and the telephone number by language.
class TfAbout : public ModalForm
{
    Q_OBJECT

public:
    explicit TfAbout(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (0 or 1).
    void applyTexts(qint32 lang);

    // Where the box reads the language each time it is shown (0 Russian, 1 English); 0 when not set.
    void setLanguageSource(std::function<qint32()> source);

    void FormShow();

    QLabel* cxImage2 = nullptr;
    QLabel* cxHyperLinkEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* cxImage1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<qint32()> language;
};
