#pragma once

#include "Language.h"

#include <QTranslator>

// Qt's own texts (print, page set-up and file dialogs) in Russian for as long as this object lives, when the
// report's language is Russian. Scoped to the dialogs of one preview, so it never changes the language of the rest
// of the program nor of a preview made in the other language.
class ScopedQtTranslation
{
public:
    explicit ScopedQtTranslation(Language language);
    ~ScopedQtTranslation();

    ScopedQtTranslation(const ScopedQtTranslation&) = delete;
    ScopedQtTranslation& operator=(const ScopedQtTranslation&) = delete;

    bool isInstalled() const { return installed; }

private:
    QTranslator translator;
    bool installed = false;
};
