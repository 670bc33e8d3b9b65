#include "IniFile.h"

#include "SafeFile.h"

#include <QFile>
#include <QRegularExpression>

namespace {
bool isSectionHeader(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString keyOf(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals).trimmed();
}
} // namespace

bool IniFile::load(const QString& path)
{
    lines.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

QString IniFile::save(const QString& path) const
{
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + '\n';
    return SafeFile::write(
        path, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (isSectionHeader(trimmed)
            && trimmed.mid(1, trimmed.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < lines.size() && !isSectionHeader(lines.at(i).trimmed()))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (keyOf(trimmed).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const int sectionLine = findSection(section);
    if (sectionLine < 0)
        return QString();
    const int keyLine = findKey(sectionLine, key);
    if (keyLine < 0)
        return QString();
    const QString& line = lines.at(keyLine);
    QString result = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // A value may stand in quotes.
    if (result.size() >= 2 && result.startsWith(QLatin1Char('"')) && result.endsWith(QLatin1Char('"')))
        result = result.mid(1, result.size() - 2);
    return result;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + value;
    int sectionLine = findSection(section);
    if (sectionLine < 0) {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(line);
        return;
    }
    const int keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        lines[keyLine] = line;
        return;
    }
    // After the last non-empty line of the section, so blank separators stay between sections.
    int insertAt = sectionEnd(sectionLine);
    while (insertAt > sectionLine + 1 && lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, line);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = value(section, key);
    if (!decimal.match(text).hasMatch())
        return defaultValue;
    bool ok = false;
    const int result = text.toInt(&ok, 10);
    return ok ? result : defaultValue;
}
