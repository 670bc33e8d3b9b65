#include "ErrorCatalogue.h"

namespace {
QString nameOf(const QStringList& rus, const QStringList& eng, std::optional<qint32> id, qint32 language)
{
    const QStringList& names = language == 0 ? rus : eng;
    if (!id || *id < 1 || *id > names.size())
        return QString();
    return names.at(*id - 1);
}
} // namespace

const QStringList& ErrorCatalogue::typeErrRus()
{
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

QString ErrorCatalogue::typeName(std::optional<qint32> id, qint32 language)
{
    return nameOf(typeErrRus(), typeErrEng(), id, language);
}

QString ErrorCatalogue::severityName(std::optional<qint32> id, qint32 language)
{
    return nameOf(severityRus(), severityEng(), id, language);
}
