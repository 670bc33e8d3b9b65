/*
 * Holds fixed name lists for error types and severities in Russian and English. The two lists of a
 * kind match position by position, so a stored id names the same entry in either language. Each
 * list is built on its first call and returned by reference. nameOf() turns an id counted from 1
 * into an index counted from 0.
 */
#include "ErrorCatalogue.h"

namespace {
QString nameOf(const QStringList& names, std::optional<qint32> id)
{
    // With the seven types, id 7 reads names.at(6), "Omissions" in English; id 0, id 8 or an unset
    // id give an empty string.
    if (!id || *id < 1 || *id > names.size())
        return QString();
    return names.at(*id - 1);
}
} // namespace

const QStringList& ErrorCatalogue::typeErrRus()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned references stay valid.
    static const QStringList names{
        QStringLiteral("Терминология"),
        QStringLiteral("Точность"),
        QStringLiteral("Соблюдение глоссария"),
        QStringLiteral("Орфография и пунктуация"),
        QStringLiteral("Стилистика"),
        QStringLiteral("Форматирование"),
        QStringLiteral("Пропуски"),
    };
    return names;
}

const QStringList& ErrorCatalogue::typeErrEng()
{
    static const QStringList names{
        QStringLiteral("Terminology"),
        QStringLiteral("Accuracy"),
        QStringLiteral("Vocabulary adherence"),
        QStringLiteral("Grammar, spelling, and punctuation"),
        QStringLiteral("Style"),
        QStringLiteral("Formatting"),
        QStringLiteral("Omissions"),
    };
    return names;
}

const QStringList& ErrorCatalogue::severityRus()
{
    // Severity id 1 is "Preferential" and id 2 is "Critical"; the order is the id, so inserting an
    // entry would change the meaning of stored records.
    static const QStringList names{
        QStringLiteral("Преференциальная правка"),
        QStringLiteral("Критичная"),
        QStringLiteral("Значительная"),
        QStringLiteral("Незначительная"),
    };
    return names;
}

const QStringList& ErrorCatalogue::severityEng()
{
    static const QStringList names{
        QStringLiteral("Preferential"),
        QStringLiteral("Critical"),
        QStringLiteral("Major"),
        QStringLiteral("Minor"),
    };
    return names;
}

const QStringList& ErrorCatalogue::typeNames(Language language)
{
    // Any language other than Russian gets the English names.
    return language == Language::Russian ? typeErrRus() : typeErrEng();
}

const QStringList& ErrorCatalogue::severityNames(Language language)
{
    return language == Language::Russian ? severityRus() : severityEng();
}

QString ErrorCatalogue::typeName(std::optional<qint32> id, Language language)
{
    return nameOf(typeNames(language), id);
}

QString ErrorCatalogue::severityName(std::optional<qint32> id, Language language)
{
    return nameOf(severityNames(language), id);
}
