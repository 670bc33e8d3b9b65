#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A single-byte Windows code page: the one the files keep their short texts in. The program's page is the
// one of the user's locale, chosen once at start, as Windows does for programs that are not Unicode.
class AnsiCodePage
{
public:
    // 1252 for a code page that is not a known single-byte Windows page.
    explicit AnsiCodePage(int codePage = 1252);

    // The page of a locale name as in LANG ("ru_RU.UTF-8", "sr_RS@latin", "uz_UZ@cyrillic"); 1252 otherwise.
    static int forLocale(const QString& localeName);
    // The page of the process's locale (LC_ALL, else LC_CTYPE, else LANG), taken on the first call.
    static const AnsiCodePage& system();

    int codePage() const { return page; }
    // One byte per character; characters the page lacks become '?'.
    QByteArray encode(const QString& text) const;
    // Bytes the page leaves undefined come back as U+FFFD.
    QString decode(const QByteArray& bytes) const;

    struct Table;

private:
    int page;
    std::shared_ptr<const Table> table;
};
