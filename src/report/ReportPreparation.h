#pragma once

#include "ReportInput.h"

class MemTable;

// Brings the error list up to date for a report: each record's type, severity and recurrence written as
// words of the report's language (stored with the list), and the rows the report prints.
class ReportPreparation
{
public:
    // A type or severity outside its catalogue is written empty. The list's current record stays where it was.
    static QList<ReportRow> fillDisplayFields(MemTable& errors, qint32 language);
    static QString repeatText(bool repeat, qint32 language);
};
