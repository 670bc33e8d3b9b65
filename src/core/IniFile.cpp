/*
 * Keeps an INI file as a list of raw byte lines, each with its own line ending, so save() writes
 * back every line unchanged except those that setValue() added or replaced. Lookups find a section
 * header, then a key inside that section's lines, and both compare case-insensitively. Values are
 * decoded as UTF-8 and read as Latin-1 when the bytes are not valid UTF-8.
 */
#include "IniFile.h"

#include "SafeFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// A byte order mark at the start of the file would hide the first section header; findSection()
// strips it from the first line only.
const QByteArray utf8Bom("\xEF\xBB\xBF");

bool isSectionHeader(const QByteArray& trimmed)
{
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    // A line without '=' gives an empty key, which findKey() skips.
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

// Names are ASCII in practice; bytes beyond it compare as they stand.
bool sameName(const QByteArray& bytes, const QString& name)
{
    return QString::fromLatin1(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

QString decoded(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // Invalid UTF-8, such as a lone 0xE9 byte, falls back to Latin-1, so the value is still read
    // with one character per byte.
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}
} // namespace

bool IniFile::load(const QString& path)
{
    lines.clear();
    QFile file(path);
    // A missing file is not a failure: the list stays empty, and setValue() builds the file from
    // nothing.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // "a=1\r\nb=2" splits into ("a=1", "\r\n") and ("b=2", ""). An empty end marks a last line
    // that has no newline, and a final newline adds no extra empty line.
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype newline = data.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.text = data.mid(start);
            start = data.size();
        } else {
            // The check on start keeps the index from reaching -1 at the start of the file, and
            // keeps an empty line from looking at the byte before it.
            const bool crlf = newline > start && data.at(newline - 1) == '\r';
            line.text = data.mid(start, newline - start - (crlf ? 1 : 0));
            line.end = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            start = newline + 1;
        }
        lines.append(line);
    }
    return true;
}

QString IniFile::save(const QString& path) const
{
    QByteArray data;
    for (const Line& line : lines)
        data += line.text + line.end;
    // Returns the result text of SafeFile::write; the file is readable by all and writable only by
    // its owner.
    return SafeFile::write(
        path, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// New lines take the first ending found, so a CRLF file stays CRLF; a file with no ending at all
// gets "\n".
QByteArray IniFile::lineEnd() const
{
    for (const Line& line : lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\n");
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray trimmed = lines.at(i).text.trimmed();
        if (i == 0 && trimmed.startsWith(utf8Bom))
            trimmed = trimmed.mid(utf8Bom.size()).trimmed();
        if (isSectionHeader(trimmed) && sameName(trimmed.mid(1, trimmed.size() - 2).trimmed(), section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    // Returns the index of the next header, or the line count when the section runs to the end of
    // the file.
    while (i < lines.size() && !isSectionHeader(lines.at(i).text.trimmed()))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QByteArray trimmed = lines.at(i).text.trimmed();
        // Comment lines are skipped, so ";key=x" never matches key.
        if (trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        const QByteArray name = keyOf(trimmed);
        if (!name.isEmpty() && sameName(name, key))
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
    const QByteArray& line = lines.at(keyLine).text;
    // The value starts after the first '=', so "a = b=c" gives "b=c".
    QByteArray result = line.mid(line.indexOf('=') + 1).trimmed();
    // A value may stand in quotes.
    if (result.size() >= 2 && result.startsWith('"') && result.endsWith('"'))
        result = result.mid(1, result.size() - 2);
    return decoded(result);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // The line is written as key=value, with no spaces or quotes; a replaced line loses its old
    // spacing but keeps its line ending.
    const QByteArray text = key.toUtf8() + '=' + value.toUtf8();
    const QByteArray end = lineEnd();
    // A last line without its end gets one before anything follows it.
    auto endLast = [this, &end] {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = end;
    };
    int sectionLine = findSection(section);
    if (sectionLine < 0) {
        endLast();
        lines.append({'[' + section.toUtf8() + ']', end});
        lines.append({text, end});
        return;
    }
    const int keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        lines[keyLine].text = text;
        return;
    }
    // After the last non-empty line of the section, so blank separators stay between sections.
    int insertAt = sectionEnd(sectionLine);
    // For "[A]", "a=1", "", "[B]": sectionEnd() points at "[B]", and stepping back over the blank
    // line inserts right after "a=1".
    while (insertAt > sectionLine + 1 && lines.at(insertAt - 1).text.trimmed().isEmpty())
        --insertAt;
    // Only a section that runs to the end of the file appends after the last line, which may still
    // lack its ending.
    if (insertAt == lines.size())
        endLast();
    lines.insert(insertAt, {text, end});
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    // Accepts only a plain optional sign and digits: "12abc" gives the default, and "99999999999"
    // passes the pattern but fails toInt, so it also gives the default.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = value(section, key);
    if (!decimal.match(text).hasMatch())
        return defaultValue;
    bool ok = false;
    const int result = text.toInt(&ok, 10);
    return ok ? result : defaultValue;
}
