#pragma once

#include "Language.h"
#include "QualityTable.h"

#include <QList>
#include <QPicture>
#include <QString>

#include <array>
#include <optional>

// What the report is made from, copied at the moment of the Report command so that later changes to the
// job, the error list or the language never alter a report already shown.
struct ReportFigures
{
    Language language = Language::Russian;
    QString document; // the document label's text, shown alone
    QString sizeCaption;
    QString sizeValue;
    QString timeCaption;
    QString timeValue;
    QString speedCaption;
    QString speedValue;
    QString clicksCaption;
    QString clicksValue;
    QString costCaption;
    QString costValue;
    QString commentCaption; // the comment dialog's caption
    QString comment;
};

// One error record as the report prints it, in field order.
enum ReportField
{
    Source,
    Text,
    EditText,
    TypeErrStr,
    SeverityStr,
    RepeatStr,
    Comment,
    FieldCount
};
using ReportRow = std::array<QString, FieldCount>;

struct ReportInput
{
    ReportFigures figures;
    QList<ReportRow> rows;
    // The keystroke chart in report units (688 x 159); the logo is chosen by language.
    QPicture chart;
    // The quality score in the report's language; the layout is told whether to print it.
    std::optional<QualityTable> quality;
};
