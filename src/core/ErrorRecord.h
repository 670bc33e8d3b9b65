#pragma once

#include <QString>

#include <optional>

// One error of the list, as errors.dat's table holds it: the seven fields the reviewer sets and the three words
// the last report wrote for the type, severity and recurrence. An unset field is empty (std::nullopt); type and
// severity are catalogue ids.
struct ErrorRecord
{
    QString source;
    QString text;
    QString editText;
    std::optional<qint32> typeErr;
    std::optional<qint32> severity;
    std::optional<bool> repeat;
    QString comment;
    QString typeErrStr;
    QString severityStr;
    QString repeatStr;
};
