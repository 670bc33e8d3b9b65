/*
 * Reads the Quality section of settings.ini in a given folder into a QualitySettings, keeping each
 * default where a key is absent or out of range, and rewrites only the InReport key when that
 * choice changes. folder() picks whose file is used, and read() and writeInReport() take that
 * folder.
 */
#include "QualitySettings.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "LanguageSettings.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString section = QStringLiteral("Quality");
const QString passMarkKey = QStringLiteral("PassMark");
const QString inReportKey = QStringLiteral("InReport");
} // namespace

int QualitySettings::weight(int severity) const
{
    // Ids outside 1..severityCount weigh 0; the array starts at 0, so severity 2 reads weights[1].
    return severity >= 1 && severity <= severityCount ? weights[size_t(severity - 1)] : 0;
}

QString QualitySettings::folder()
{
    const QString program = AppPaths::GetPath(AppPaths::ProgramFolder);
    const QFileInfo file(program + LanguageSettings::fileName());
    // The program folder is used only when it can be written and its settings file is absent or
    // writable; otherwise the data folder is.
    if (QFileInfo(program).isWritable() && (!file.exists() || file.isWritable()))
        return program;
    return AppPaths::GetPath(AppPaths::DataFolder);
}

QString QualitySettings::weightKey(int severity)
{
    static const QString keys[severityCount] = {QStringLiteral("Preferential"), QStringLiteral("Critical"),
                                                QStringLiteral("Major"), QStringLiteral("Minor")};
    // The caller passes 1 to severityCount; the keys follow the catalogue's id order.
    return keys[severity - 1];
}

int QualitySettings::parsePassMark(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,6})(?:[.,](\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return -1;
    // Missing or one-digit decimals are padded on the right: "1.7" gives 1 * 100 + 70 = 170, "2"
    // gives 200 and "2,05" gives 205. At most six whole digits keep the result within int.
    const QString fraction = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return match.captured(1).toInt() * 100 + fraction.toInt();
}

QualitySettings QualitySettings::read(const QString& programFolder)
{
    QualitySettings settings;
    IniFile ini;
    if (!ini.load(programFolder + LanguageSettings::fileName()))
        return settings;
    for (int severity = 1; severity <= severityCount; ++severity) {
        // A default of -1 marks a missing or unreadable key; it and any value above maxWeight
        // leave the default weight.
        const int weight = ini.intValue(section, weightKey(severity), -1);
        if (weight >= 0 && weight <= maxWeight)
            settings.weights[size_t(severity - 1)] = weight;
    }
    const int passMark = parsePassMark(ini.value(section, passMarkKey));
    if (passMark >= 0 && passMark <= maxPassMark)
        settings.passMark = passMark;
    // Any non-zero number turns the report section on, and a missing key leaves it on.
    settings.inReport = ini.intValue(section, inReportKey, 1) != 0;
    return settings;
}

bool QualitySettings::writeInReport(const QString& programFolder, bool inReport)
{
    IniFile ini;
    // An unreadable file is not overwritten: its other keys would be lost.
    if (!ini.load(programFolder + LanguageSettings::fileName()))
        return false;
    ini.setValue(section, inReportKey, inReport ? QStringLiteral("1") : QStringLiteral("0"));
    // save() returns an error text, which is empty on success.
    return ini.save(programFolder + LanguageSettings::fileName()).isEmpty();
}
