#pragma once

#include <QString>
#include <QVariant>

// One error as the editor holds it: the seven fields the reviewer sets. A type or severity not chosen
// is an invalid QVariant, a chosen one the catalogue id.
struct ErrorEntry
{
    QString source;
    QString text;
    QString editText;
    QVariant typeErr;
    QVariant severity;
    bool repeat = false;
    QString comment;
};
