#include "LanguageSettings.h"

#include "IniFile.h"

namespace {
const QString section = QStringLiteral("Settings");
const QString key = QStringLiteral("Language");
} // namespace

int LanguageSettings::read(const QString& programFolder)
{
    IniFile ini;
    if (!ini.load(programFolder + fileName()))
        return 0;
    return ini.intValue(section, key, 0);
}

bool LanguageSettings::write(const QString& programFolder, int language)
{
    IniFile ini;
    // An unreadable file is not overwritten: its other keys would be lost.
    if (!ini.load(programFolder + fileName()))
        return false;
    ini.setValue(section, key, QString::number(language));
    return ini.save(programFolder + fileName()).isEmpty();
}
