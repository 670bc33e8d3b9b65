#pragma once

#include "Language.h"

#include <QObject>

class QTranslator;

// Qt's own texts (file dialogs, the print preview, standard buttons) in Russian while the language is
// Russian, and Qt's English otherwise. Installs Qt's translation of itself where the machine has it.
class QtTranslations : public QObject
{
    Q_OBJECT

public:
    explicit QtTranslations(QObject* parent = nullptr);
    ~QtTranslations() override;

    // Russian installs the Russian translation; any other value removes it.
    void apply(Language language);
    bool russianInstalled() const { return installed; }

private:
    QTranslator* russian = nullptr;
    bool loaded = false;
    bool installed = false;
};
