#pragma once

#include "Language.h"

#include <QStringList>

#include <optional>

// The error types and severities an error is filed under. The id of an entry is its position counted from 1.
class ErrorCatalogue
{
public:
    static const QStringList& typeErrRus();
    static const QStringList& typeErrEng();
    static const QStringList& severityRus();
    static const QStringList& severityEng();
    // The names in a language: the Russian ones for Russian, the English ones for any other value.
    static const QStringList& typeNames(Language language);
    static const QStringList& severityNames(Language language);
    // The name of an id in a language; empty outside the catalogue.
    static QString typeName(std::optional<qint32> id, Language language);
    static QString severityName(std::optional<qint32> id, Language language);
};
