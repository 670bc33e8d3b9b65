#pragma once

#include <QObject>
#include <QStringList>

class MemTable;

// The data module: the error list and the two catalogues. Knows no widget.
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

    // The catalogue entries in id order: the id of an entry is its position counted from 1.
    static const QStringList& typeErrRus();
    static const QStringList& typeErrEng();
    static const QStringList& severityRus();
    static const QStringList& severityEng();
    // The name of an id in a language (0 Russian, any other English); empty outside the catalogue.
    static QString typeName(const QVariant& id, qint32 language);
    static QString severityName(const QVariant& id, qint32 language);

    // Empties the error table and fills the type and severity catalogues; the tables exist from construction.
    void createTables();
    // Discards the errors recorded for the previous document.
    void clearErrors();

    MemTable* cdsErrors = nullptr;
    MemTable* cdsTypeErr = nullptr;
    MemTable* cdsSeverity = nullptr;
};
