/*
 * Reads and writes the interface language as a decimal number under the Language key of the
 * Settings section in settings.ini, in the given folder, through IniFile.
 */
#include "LanguageSettings.h"

#include "IniFile.h"

namespace {
const QString section = QStringLiteral("Settings");
const QString key = QStringLiteral("Language");
} // namespace

Language LanguageSettings::read(const QString& programFolder)
{
    IniFile ini;
    if (!ini.load(programFolder + fileName()))
        return Language::Russian;
    // The cast keeps any integer, so a stored 5 comes back as Language 5, not as Russian.
    return static_cast<Language>(ini.intValue(section, key, 0));
}

bool LanguageSettings::write(const QString& programFolder, Language language)
{
    IniFile ini;
    // An unreadable file is not overwritten: its other keys would be lost.
    if (!ini.load(programFolder + fileName()))
        return false;
    ini.setValue(section, key, QString::number(static_cast<qint32>(language)));
    return ini.save(programFolder + fileName()).isEmpty();
}
