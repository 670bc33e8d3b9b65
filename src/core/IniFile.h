#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A minimal INI text file that keeps every line it does not change byte for byte, whatever its encoding
// and line ends. Section and key names match without regard to case, as the format has always done.
class IniFile
{
public:
    // Returns false when the file cannot be read; a missing file reads as empty.
    bool load(const QString& path);
    // Writes atomically; returns an empty text on success, else the error.
    QString save(const QString& path) const;

    // The raw value, or a null text when the section or key is missing. Read as UTF-8 when it is valid
    // UTF-8, else byte for byte as Latin-1.
    QString value(const QString& section, const QString& key) const;
    // Written as UTF-8; a new line takes the file's own line end.
    void setValue(const QString& section, const QString& key, const QString& value);

    // A decimal 32-bit integer, else the default; hex, letters and overflow give the default.
    int intValue(const QString& section, const QString& key, int defaultValue) const;

private:
    struct Line
    {
        QByteArray text; // without its end
        QByteArray end; // "\n", "\r\n" or empty for a last line without one
    };

    // Index of the section header line, or -1.
    int findSection(const QString& section) const;
    // Index of the key line within the section that starts after the header, or -1.
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;
    QByteArray lineEnd() const;

    QList<Line> lines;
};
