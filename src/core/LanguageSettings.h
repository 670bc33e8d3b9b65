#pragma once

#include "Language.h"

#include <QString>

// The one setting of the program: the interface language in settings.ini beside the executable.
class LanguageSettings
{
public:
    // Any failure, a missing file, section or key, or a value that is not decimal gives Russian; another number is kept
    // as it is.
    static Language read(const QString& programFolder);
    // Other sections and keys stay; a failure is swallowed and reported only to the caller.
    static bool write(const QString& programFolder, Language language);

    static QString fileName() { return QStringLiteral("settings.ini"); }
};
