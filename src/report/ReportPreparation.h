#pragma once

#include "ErrorRecord.h"
#include "ReportInput.h"

class MemTable;

// The rows the report prints, each record's type, severity and recurrence as words of the report's language.
class ReportPreparation
{
public:
    // A type or severity outside its catalogue is written empty.
    static ReportRow displayFields(const ErrorRecord& error, Language language);
    static QList<ReportRow> displayFields(const QList<ErrorRecord>& errors, Language language);
    // The same rows, their words also written into the list's records (stored with the list). The list's current
    // record stays where it was.
    static QList<ReportRow> fillDisplayFields(MemTable& errors, Language language);
    static QString repeatText(bool repeat, Language language);
};
