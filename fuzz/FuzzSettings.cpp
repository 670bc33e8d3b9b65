// Fuzz target for the settings reader: any bytes in settings.ini read as some language, never a crash.
#include "LanguageSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QFile file(folder + LanguageSettings::fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    LanguageSettings::read(folder);
    LanguageSettings::write(folder, 1);
    return 0;
}
