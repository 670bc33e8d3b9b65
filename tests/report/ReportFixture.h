#pragma once

#include "MemTable.h"
#include "QualityScore.h"
#include "ReportChart.h"
#include "ReportInput.h"
#include "Tdm.h"

#include <QStringList>

// A finished job as the main window would hand it to the report.
namespace ReportFixture {
inline ReportFigures figures(Language language)
{
    const bool ru = language == Language::Russian;
    ReportFigures f;
    f.language = language;
    f.document = QStringLiteral("Contract-2024 (перевод).docx - Writer");
    f.sizeCaption = ru ? QStringLiteral("Объем редактируемого текста, символов:")
                       : QStringLiteral("Size of reviewed text [chars]:");
    f.sizeValue = QStringLiteral("12000");
    f.timeCaption = ru ? QStringLiteral("На работу с документом затрачено:") : QStringLiteral("Time spent:");
    f.timeValue = ru ? QStringLiteral("1 ч. 20 мин.") : QStringLiteral("1 h 20 min");
    f.speedCaption
        = ru ? QStringLiteral("Скорость редактирования, символов/час:") : QStringLiteral("Revision speed [chars/h]:");
    f.speedValue = QStringLiteral("9000");
    f.clicksCaption
        = ru ? QStringLiteral("Количество значимых нажатий:") : QStringLiteral("Number of useful keystrokes:");
    f.clicksValue = QStringLiteral("734");
    f.costCaption = ru ? QStringLiteral("Глубина редактирования, %:") : QStringLiteral("Revision depth [%]:");
    f.costValue = QStringLiteral("6,1");
    f.commentCaption = ru ? QStringLiteral("Комментарии редактора") : QStringLiteral("Editor\u2019s Notes");
    f.comment = ru ? QStringLiteral("Хороший перевод.") : QStringLiteral("A sound translation.");
    return f;
}

// Three errors whose texts each fit on one line of their cell, so a text extractor finds them whole.
inline QList<ReportRow> threeErrors()
{
    return {
        {QStringLiteral("Main gear"), QStringLiteral("Основная шестерня"), QStringLiteral("Главная шестерня"),
         QStringLiteral("Терминология"), QStringLiteral("Средняя"), QStringLiteral("Да"),
         QStringLiteral("См. глоссарий")},
        {QStringLiteral("Objective lens"), QStringLiteral("物镜镜头"), QStringLiteral("物镜"), QStringLiteral("Смысл"),
         QStringLiteral("Мелкая"), QStringLiteral("Нет"), QStringLiteral("术语表")},
        {QStringLiteral("<b>Hot</b>"), QStringLiteral("<i>Горячо</i>"), QStringLiteral("<u>Горячая</u>"),
         QStringLiteral("Стиль"), QStringLiteral("Мелкая"), QStringLiteral("Нет"), QStringLiteral("&amp; как есть")},
    };
}

inline QList<ReportRow> shortRows(int count)
{
    QList<ReportRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i + 1);
        rows.append({QStringLiteral("source ") + n, QStringLiteral("текст ") + n, QStringLiteral("правка ") + n,
                     QStringLiteral("Смысл"), QStringLiteral("Мелкая"), QStringLiteral("Нет"),
                     QStringLiteral("comment ") + n});
    }
    return rows;
}

inline QString words(int count, const QString& word = QStringLiteral("word"))
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(word + QString::number(i));
    return list.join(QLatin1Char(' '));
}

// The quality table of a scored list in a language: 13 minor terminology errors, one major accuracy error and one
// critical style error (43 points) over 12,000 characters, 3.59 per 1,000, a fail. With stray ids, one more error
// whose type and severity lie outside the catalogues adds a row and a column.
inline QualityTable quality(Language language, bool strayIds = false)
{
    Tdm dm;
    dm.createTables();
    MemTable& errors = *dm.cdsErrors;
    const auto add = [&errors](const QVariant& type, const QVariant& severity, int count) {
        for (int i = 0; i < count; ++i) {
            errors.append();
            errors.setFieldValue(QStringLiteral("TypeErr"), type);
            errors.setFieldValue(QStringLiteral("Severity"), severity);
            errors.post();
        }
    };
    add(1, 4, 13);
    add(2, 3, 1);
    add(5, 2, 1);
    if (strayIds)
        add(QVariant(), 9, 1);
    return QualityScore::of(Tdm::records(errors), 12000, QualitySettings())
        .table(language, language == Language::Russian ? QStringLiteral(",") : QStringLiteral("."));
}

inline ReportInput input(Language language, QList<ReportRow> rows)
{
    ReportInput in;
    in.figures = figures(language);
    in.rows = std::move(rows);
    QList<qint32> perMinute;
    for (int minute = 0; minute < 80; ++minute)
        perMinute.append(5 + minute % 17);
    in.chart = ReportChart::picture(perMinute);
    return in;
}
} // namespace ReportFixture
