#pragma once

#include <QString>

#include <optional>

// The texts of the main window and the dialogs: for each control, its design text and its Russian (0)
// and English (1) texts. Keys are control names, "window.control" for a dialog's controls and the
// window's own name for its caption ("fEditCnt"); "aStart.continue" is the start command of a job
// that can be resumed.
class LanguageCatalogue
{
public:
    // Only 0 and 1 change texts; any other language leaves every control as it stands.
    static bool applies(qint32 language) { return language == 0 || language == 1; }
    // The text for a language that applies; nullopt for other languages and unknown keys.
    static std::optional<QString> text(const QString& key, qint32 language);
    // The same, empty where there is none: for captions set from the catalogue.
    static QString caption(const char* key, qint32 language)
    {
        return text(QString::fromLatin1(key), language).value_or(QString());
    }
    // The text a control holds before the catalogue first runs; empty when it has none of its own.
    static QString design(const QString& key);
};
