#pragma once

#include "Language.h"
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

    // The captions in a language the catalogue has (Russian or English).
    void applyTexts(Language lang);

    // Where the box reads the language each time it is shown; Russian when not set.
    void setLanguageSource(std::function<Language()> source);

    void FormShow();

    QLabel* cxImage2 = nullptr;
    QLabel* cxHyperLinkEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* cxImage1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<Language()> language;
};
