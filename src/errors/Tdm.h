#pragma once

#include "ErrorRecord.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <optional>

class MemTable;

// The data module: the error list and the two catalogue tables. Knows no widget.
class Tdm : public QObject
{
    Q_OBJECT

public:
    // The most an Excel cell holds: a passage as long as that stays whole in the list, the file, the workbook
    // and the report.
    static constexpr int textSize = 32767;
    static constexpr int nameSize = 50;

    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    // The error table's records as plain values, in list order.
    static QList<ErrorRecord> records(const MemTable& errors);
    static ErrorRecord record(const MemTable& errors, int row);
    // A catalogue id as its field holds it; empty when unset.
    static std::optional<qint32> idOf(const QVariant& field);

    // Empties the error table and fills the type and severity catalogues; the tables exist from construction.
    void createTables();
    // Discards the errors recorded for the previous document.
    void clearErrors();

    MemTable* cdsErrors = nullptr;
    MemTable* cdsTypeErr = nullptr;
    MemTable* cdsSeverity = nullptr;
};
