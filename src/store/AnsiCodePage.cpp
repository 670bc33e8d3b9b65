/*
 * Converts between QString and single-byte Windows code pages. Each page's 256-entry table is
 * built at most once per process: from MultiByteToWideChar on Windows, from iconv's "CP<page>"
 * converter elsewhere. A mutex-guarded cache shares that table among all AnsiCodePage objects of
 * the page. forLocale and pageOf choose a page from a locale name, and system() fixes the
 * process's page on its first call.
 */
#include "AnsiCodePage.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <array>
#include <map>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#endif

// toUnicode is indexed by byte value. fromUnicode is its reverse and holds only bytes that decode
// to a defined character.
struct AnsiCodePage::Table
{
    std::array<char32_t, 256> toUnicode{};
    QHash<char32_t, char> fromUnicode;
};

namespace {
constexpr char32_t undefinedByte = 0xFFFD;
// The constructor accepts only these pages and replaces any other with 1252.
constexpr int singleBytePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

#ifdef Q_OS_WIN
// The page as Windows itself reads it. Bytes the page leaves undefined give U+FFFD.
std::shared_ptr<const AnsiCodePage::Table> buildTable(int page)
{
    auto table = std::make_shared<AnsiCodePage::Table>();
    for (int byte = 0; byte < 256; ++byte) {
        char32_t code = static_cast<char32_t>(byte);
        // Bytes below 0x80 are taken as ASCII without asking the system.
        if (byte >= 0x80) {
            const char in = static_cast<char>(byte);
            wchar_t out[2] = {};
            // With MB_ERR_INVALID_CHARS an undefined byte writes nothing. A byte that yields two
            // UTF-16 units also fails the written == 1 test, so both cases become U+FFFD.
            const int written = MultiByteToWideChar(static_cast<UINT>(page), MB_ERR_INVALID_CHARS, &in, 1, out, 2);
            code = written == 1 ? static_cast<char32_t>(out[0]) : undefinedByte;
        }
        table->toUnicode[static_cast<size_t>(byte)] = code;
        // Bytes are visited in ascending order, so when two bytes decode to one character, the
        // lower byte is the one encode uses. U+FFFD never enters the map, so encoding it gives
        // '?'.
        if (code != undefinedByte && !table->fromUnicode.contains(code))
            table->fromUnicode.insert(code, static_cast<char>(byte));
    }
    return table;
}
#else
// One byte through iconv. Undefined bytes, and a converter that is not there, give U+FFFD.
char32_t decodeByte(iconv_t converter, unsigned char byte)
{
    char in = static_cast<char>(byte);
    char32_t out[4] = {};
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof(out);
    // Resetting the converter before each byte keeps state from the previous byte out of this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return undefinedByte;
    // Some pages hold a letter back to see whether a combining mark follows: flush it.
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    // Output is counted in 4-byte units. A byte that decodes to a letter plus a combining mark
    // gives two units and is treated as undefined.
    const size_t written = (sizeof(out) - outLeft) / sizeof(char32_t);
    return written == 1 ? out[0] : undefinedByte;
}

std::shared_ptr<const AnsiCodePage::Table> buildTable(int page)
{
    auto table = std::make_shared<AnsiCodePage::Table>();
    const QByteArray name = "CP" + QByteArray::number(page);
    // If the page's name is unknown to iconv, iconv_open fails. The table then still decodes bytes
    // below 0x80 as ASCII and every other byte as U+FFFD.
    iconv_t converter = iconv_open("UTF-32LE", name.constData());
    for (int byte = 0; byte < 256; ++byte) {
        char32_t code = byte < 0x80 ? static_cast<char32_t>(byte) : undefinedByte;
        if (byte >= 0x80 && converter != reinterpret_cast<iconv_t>(-1))
            code = decodeByte(converter, static_cast<unsigned char>(byte));
        table->toUnicode[static_cast<size_t>(byte)] = code;
        if (code != undefinedByte && !table->fromUnicode.contains(code))
            table->fromUnicode.insert(code, static_cast<char>(byte));
    }
    if (converter != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter);
    return table;
}
#endif

// operator[] inserts an empty slot for a new page, and the slot is filled while the lock is held,
// so each page is built once. The returned shared_ptr keeps the table alive for every page object
// holding it.
std::shared_ptr<const AnsiCodePage::Table> tableFor(int page)
{
    static QMutex mutex;
    static std::map<int, std::shared_ptr<const AnsiCodePage::Table>> tables;
    QMutexLocker lock(&mutex);
    auto& slot = tables[page];
    if (!slot)
        slot = buildTable(page);
    return slot;
}

// The Windows ANSI page of a language, by its ISO 639 code and, where it matters, its script.
int pageOf(const QString& language, const QString& territory, const QString& modifier)
{
    // The modifier arrives lower-cased from forLocale. Serbian counts as Latin when its territory
    // is ME, even without a script.
    const bool latin = modifier == QLatin1String("latin");
    const bool cyrillic = modifier == QLatin1String("cyrillic");
    static const QHash<QString, int> pages = {
        // Cyrillic
        {QStringLiteral("ru"), 1251},
        {QStringLiteral("uk"), 1251},
        {QStringLiteral("be"), 1251},
        {QStringLiteral("bg"), 1251},
        {QStringLiteral("mk"), 1251},
        {QStringLiteral("kk"), 1251},
        {QStringLiteral("ky"), 1251},
        {QStringLiteral("tt"), 1251},
        {QStringLiteral("mn"), 1251},
        {QStringLiteral("ba"), 1251},
        {QStringLiteral("sah"), 1251},
        {QStringLiteral("tg"), 1251},
        {QStringLiteral("cv"), 1251},
        {QStringLiteral("os"), 1251},
        {QStringLiteral("ce"), 1251},
        // Central European
        {QStringLiteral("cs"), 1250},
        {QStringLiteral("sk"), 1250},
        {QStringLiteral("pl"), 1250},
        {QStringLiteral("hu"), 1250},
        {QStringLiteral("sl"), 1250},
        {QStringLiteral("hr"), 1250},
        {QStringLiteral("bs"), 1250},
        {QStringLiteral("ro"), 1250},
        {QStringLiteral("sq"), 1250},
        {QStringLiteral("hsb"), 1250},
        {QStringLiteral("dsb"), 1250},
        {QStringLiteral("tk"), 1250},
        // Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese, Thai
        {QStringLiteral("el"), 1253},
        {QStringLiteral("tr"), 1254},
        {QStringLiteral("az"), 1254},
        {QStringLiteral("uz"), 1254},
        {QStringLiteral("he"), 1255},
        {QStringLiteral("yi"), 1255},
        {QStringLiteral("ar"), 1256},
        {QStringLiteral("fa"), 1256},
        {QStringLiteral("ur"), 1256},
        {QStringLiteral("ps"), 1256},
        {QStringLiteral("ug"), 1256},
        {QStringLiteral("ckb"), 1256},
        {QStringLiteral("sd"), 1256},
        {QStringLiteral("lt"), 1257},
        {QStringLiteral("lv"), 1257},
        {QStringLiteral("et"), 1257},
        {QStringLiteral("vi"), 1258},
        {QStringLiteral("th"), 874},
    };
    // Serbian is Cyrillic unless written in Latin letters; Uzbek and Azeri are Latin unless in Cyrillic.
    if (language == QLatin1String("sr"))
        return latin || territory == QLatin1String("ME") ? 1250 : 1251;
    if (cyrillic && (language == QLatin1String("uz") || language == QLatin1String("az")))
        return 1251;
    // Bosnian maps to 1250 in the table and to 1251 only when written in Cyrillic.
    if (language == QLatin1String("bs") && cyrillic)
        return 1251;
    // Any language not in the table, including an empty one, gets 1252.
    return pages.value(language, 1252);
}
} // namespace

// A page outside singleBytePages, such as 65001 from GetACP, becomes 1252 before its table is
// fetched.
AnsiCodePage::AnsiCodePage(int codePage)
    : page(codePage)
{
    bool known = false;
    for (int candidate : singleBytePages)
        known = known || candidate == codePage;
    if (!known)
        page = 1252;
    table = tableFor(page);
}

// Example: "sr_Latn_RS.UTF-8@euro". The modifier "euro" is taken first, then the codeset is cut
// off. "Latn" then sets the modifier to latin and "RS" becomes the territory, so pageOf returns
// 1250.
int AnsiCodePage::forLocale(const QString& localeName)
{
    // language[_TERRITORY][.codeset][@modifier]
    QString name = localeName.trimmed();
    QString modifier;
    if (const qsizetype at = name.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name.truncate(dot);
    // Hyphens, as in "ru-RU", are split like underscores.
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QStringList parts = name.split(QLatin1Char('_'));
    const QString language = parts.value(0).toLower();
    QString territory;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i);
        // A script subtag as in "sr_Latn_RS".
        if (part.size() == 4) {
            if (part.compare(QLatin1String("Latn"), Qt::CaseInsensitive) == 0)
                modifier = QStringLiteral("latin");
            else if (part.compare(QLatin1String("Cyrl"), Qt::CaseInsensitive) == 0)
                modifier = QStringLiteral("cyrillic");
        } else {
            territory = part.toUpper();
        }
    }
    return pageOf(language, territory, modifier);
}

const AnsiCodePage& AnsiCodePage::system()
{
    // A function-local static is initialised once, safely across threads, so later changes to the
    // environment have no effect.
    static const AnsiCodePage instance([] {
#ifdef Q_OS_WIN
        // The system's own ANSI page; a double-byte one falls back to 1252 in the constructor.
        return static_cast<int>(GetACP());
#else
        // The first non-empty variable decides the page. "C" or "POSIX" yield a language missing
        // from the table and therefore 1252.
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const QString value = qEnvironmentVariable(variable);
            if (!value.isEmpty())
                return forLocale(value);
        }
        return 1252;
#endif
    }());
    return instance;
}

// Characters below 0x80 pass through unchanged on every page. toUcs4 joins surrogate pairs, so a
// character outside the BMP costs one '?', not two.
QByteArray AnsiCodePage::encode(const QString& text) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (char32_t code : text.toUcs4()) {
        if (code < 0x80)
            bytes.append(static_cast<char>(code));
        else
            bytes.append(table->fromUnicode.value(code, '?'));
    }
    return bytes;
}

QString AnsiCodePage::decode(const QByteArray& bytes) const
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // The cast to unsigned char maps bytes 0x80–0xFF to table indices 128–255 instead of
        // negative ones.
        const char32_t code = table->toUnicode[static_cast<unsigned char>(byte)];
        // A code point above U+FFFF is appended as a surrogate pair.
        if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(static_cast<char16_t>(code)));
        }
    }
    return text;
}
