// Fuzz target for the settings readers: any bytes in settings.ini read as some language and some quality
// settings within their ranges, never a crash.
#include "LanguageSettings.h"
#include "QualitySettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    const QualitySettings quality = QualitySettings::read(folder);
    for (const int weight : quality.weights) {
        if (weight < 0 || weight > QualitySettings::maxWeight)
            std::abort();
    }
    if (quality.passMark < 0 || quality.passMark > QualitySettings::maxPassMark)
        std::abort();
    LanguageSettings::write(folder, Language::English);
    QualitySettings::writeInReport(folder, !quality.inReport);
    return 0;
}
