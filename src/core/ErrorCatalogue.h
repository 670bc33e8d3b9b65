#pragma once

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
    // The name of an id in a language (0 Russian, any other English); empty outside the catalogue.
    static QString typeName(std::optional<qint32> id, qint32 language);
    static QString severityName(std::optional<qint32> id, qint32 language);
};
