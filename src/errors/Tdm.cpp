#include "Tdm.h"

#include "MemTable.h"

namespace {
using Kind = MemTable::FieldKind;

QList<MemTable::Field> errorFields()
{
    return {
        {QStringLiteral("Source"), Kind::Text, Tdm::textSize},
        {QStringLiteral("Text"), Kind::Text, Tdm::textSize},
        {QStringLiteral("EditText"), Kind::Text, Tdm::textSize},
        {QStringLiteral("TypeErr"), Kind::Integer, 0},
        {QStringLiteral("Severity"), Kind::Integer, 0},
        {QStringLiteral("Repeat"), Kind::Boolean, 0},
        {QStringLiteral("Comment"), Kind::Text, Tdm::textSize},
        {QStringLiteral("TypeErrStr"), Kind::Text, Tdm::nameSize},
        {QStringLiteral("SeverityStr"), Kind::Text, Tdm::nameSize},
        {QStringLiteral("RepeatStr"), Kind::Text, Tdm::nameSize},
    };
}

QList<MemTable::Field> catalogueFields()
{
    return {
        {QStringLiteral("id"), Kind::Integer, 0},
        {QStringLiteral("rus"), Kind::Text, Tdm::nameSize},
        {QStringLiteral("eng"), Kind::Text, Tdm::nameSize},
    };
}

void fill(MemTable& table, const QStringList& rus, const QStringList& eng)
{
    table.emptyDataSet();
    for (qsizetype i = 0; i < rus.size(); ++i) {
        table.append();
        table.setFieldValue(QStringLiteral("id"), static_cast<qint32>(i + 1));
        table.setFieldValue(QStringLiteral("rus"), rus.at(i));
        table.setFieldValue(QStringLiteral("eng"), eng.at(i));
        table.post();
    }
    table.first();
}

QString nameOf(const QStringList& rus, const QStringList& eng, const QVariant& id, qint32 language)
{
    bool ok = false;
    const int n = id.toInt(&ok);
    const QStringList& names = language == 0 ? rus : eng;
    if (!id.isValid() || !ok || n < 1 || n > names.size())
        return QString();
    return names.at(n - 1);
}
} // namespace

Tdm::Tdm(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    // The tables exist from the start, so views can be bound to them before the window fills them.
    cdsErrors = new MemTable(errorFields(), this);
    cdsErrors->setObjectName(QStringLiteral("cdsErrors"));
    cdsTypeErr = new MemTable(catalogueFields(), this);
    cdsTypeErr->setObjectName(QStringLiteral("cdsTypeErr"));
    cdsSeverity = new MemTable(catalogueFields(), this);
    cdsSeverity->setObjectName(QStringLiteral("cdsSeverity"));
}

Tdm::~Tdm() = default;

const QStringList& Tdm::typeErrRus()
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

const QStringList& Tdm::typeErrEng()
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

const QStringList& Tdm::severityRus()
{
    static const QStringList names{
        QStringLiteral("Преференциальная правка"),
        QStringLiteral("Критичная"),
        QStringLiteral("Значительная"),
        QStringLiteral("Незначительная"),
    };
    return names;
}

const QStringList& Tdm::severityEng()
{
    static const QStringList names{
        QStringLiteral("Preferential"),
        QStringLiteral("Critical"),
        QStringLiteral("Major"),
        QStringLiteral("Minor"),
    };
    return names;
}

QString Tdm::typeName(const QVariant& id, qint32 language)
{
    return nameOf(typeErrRus(), typeErrEng(), id, language);
}

QString Tdm::severityName(const QVariant& id, qint32 language)
{
    return nameOf(severityRus(), severityEng(), id, language);
}

void Tdm::createTables()
{
    cdsErrors->emptyDataSet();
    fill(*cdsTypeErr, typeErrRus(), typeErrEng());
    fill(*cdsSeverity, severityRus(), severityEng());
}

void Tdm::clearErrors()
{
    if (cdsErrors)
        cdsErrors->emptyDataSet();
}
