// Writes the editor's report of a sample job to PDF, or times the layout and PDF export of a long one.
//   scrivlet-report-sample [--language 0|1] [--out report.pdf]            a three-error job
//   ... --no-quality                      leaves the quality section out
//   scrivlet-report-sample --errors 1000 --runs 7 [--out report.pdf]      prints min and median times
//   ... --xls errors.xls                  also writes the same errors as the exported workbook (for comparisons)

#include "ErrorCatalogue.h"
#include "ErrorListModel.h"
#include "FigureTexts.h"
#include "JobFigures.h"
#include "MemTable.h"
#include "QualityScore.h"
#include "ReportChart.h"
#include "ReportExport.h"
#include "ReportLayout.h"
#include "ReportPreparation.h"
#include "ReportValues.h"
#include "Tdm.h"
#include "WorkbookWriter.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
ReportInput sampleJob(Language language, int errors)
{
    const bool ru = language == Language::Russian;
    ReportInput input;
    ReportFigures& f = input.figures;
    f.language = language;
    f.document = QStringLiteral("Руководство пользователя (RU) — Microscope X200.docx - Writer");
    f.sizeCaption = ru ? QStringLiteral("Объем редактируемого текста, символов:")
                       : QStringLiteral("Size of reviewed text [chars]:");
    // The figures of a job of 18,000 characters, 2 hours 5 minutes and 1,512 keystrokes, as the window shows them.
    constexpr qint32 planned = 18000, seconds = 7500, keystrokes = 1512;
    const FigureTexts texts(language, ru ? QStringLiteral(",") : QStringLiteral("."));
    f.sizeValue = QString::number(planned);
    f.timeCaption = ru ? QStringLiteral("На работу с документом затрачено:") : QStringLiteral("Time spent:");
    f.timeValue = texts.timeSpent(seconds);
    f.speedCaption
        = ru ? QStringLiteral("Скорость редактирования, символов/час:") : QStringLiteral("Revision speed [chars/h]:");
    f.speedValue = texts.speed(JobFigures::revisionSpeed(planned, seconds));
    f.clicksCaption
        = ru ? QStringLiteral("Количество значимых нажатий:") : QStringLiteral("Number of useful keystrokes:");
    f.clicksValue = QString::number(keystrokes);
    f.costCaption = ru ? QStringLiteral("Глубина редактирования, %:") : QStringLiteral("Revision depth [%]:");
    f.costValue = texts.depth(JobFigures::revisionDepth(keystrokes, planned));
    f.commentCaption = ru ? QStringLiteral("Комментарии редактора") : QStringLiteral("Editor\u2019s Notes");
    f.comment = ru
        ? QStringLiteral("Перевод в целом точен; терминология выдержана, но встречаются кальки.")
        : QStringLiteral("The translation is accurate on the whole; terms are consistent, some calques remain.");

    QList<qint32> perMinute;
    for (int minute = 0; minute < seconds / 60; ++minute)
        perMinute.append(qRound(12 + 10 * std::sin(minute / 7.0) + (minute % 11)));
    input.chart = ReportChart::picture(perMinute);

    // Each sample error: its texts, its type and severity ids, whether it recurs, its comment.
    struct Sample
    {
        QString source, text, editText;
        int type, severity;
        bool repeat;
        QString comment;
    };
    const QList<Sample> samples = {
        {QStringLiteral("Press the power button for three seconds."),
         QStringLiteral("Нажмите кнопку питания на три секунды."),
         QStringLiteral("Нажмите и удерживайте кнопку питания три секунды."), 2, 3, false,
         QStringLiteral("«Удерживайте» передает смысл точнее.")},
        {QStringLiteral("Objective lens"), QStringLiteral("物镜镜头"), QStringLiteral("物镜"), 1, 4, true,
         QStringLiteral("术语表: 物镜")},
        {QStringLiteral("<b>Warning:</b> hot surface"), QStringLiteral("<b>Внимание:</b> горячая поверхность"),
         QStringLiteral("<b>Осторожно:</b> горячая поверхность"), 5, 4, false,
         QStringLiteral("Разметка в тексте печатается как текст.")},
    };
    Tdm dm;
    dm.createTables();
    MemTable& errorList = *dm.cdsErrors;
    for (int i = 0; i < errors; ++i) {
        const Sample& sample = samples[i % samples.size()];
        input.rows.append({sample.source, sample.text, sample.editText, ErrorCatalogue::typeName(sample.type, language),
                           ErrorCatalogue::severityName(sample.severity, language),
                           ReportPreparation::repeatText(sample.repeat, language), sample.comment});
        errorList.append();
        errorList.setFieldValue(QStringLiteral("TypeErr"), sample.type);
        errorList.setFieldValue(QStringLiteral("Severity"), sample.severity);
        errorList.setFieldValue(QStringLiteral("Repeat"), sample.repeat);
        errorList.post();
    }
    input.quality = QualityScore::of(Tdm::records(errorList), planned, QualitySettings())
                        .table(language, ru ? QStringLiteral(",") : QStringLiteral("."));
    return input;
}

// The same errors as the error list exports them: band caption, column captions, design widths, one row each.
WorkbookSheet workbookOf(const ReportInput& input)
{
    const ReportValues values(input.figures);
    auto text = [&values](const char* name) {
        return values.value(QString::fromLatin1(name)).value_or(QString());
    };
    WorkbookSheet sheet{input.figures.document,
                        text("ErrorsTitle"),
                        {text("Source"), text("Text"), text("EditText"), text("TypeErr"), text("Severity"),
                         text("Recurrence"), text("Comment")},
                        ErrorListModel::designWidths(),
                        {}};
    const QString yes = ReportPreparation::repeatText(true, input.figures.language);
    sheet.rows.reserve(input.rows.size());
    for (const ReportRow& row : input.rows) {
        sheet.rows.append({row[Source], row[Text], row[EditText], row[TypeErrStr], row[SeverityStr],
                           row[RepeatStr].isEmpty() ? std::nullopt : std::optional<bool>(row[RepeatStr] == yes),
                           row[Comment]});
    }
    return sheet;
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption errorsOption(QStringLiteral("errors"), QStringLiteral("Number of errors."),
                                          QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs; 0 writes the sample only."),
                                        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("0 Russian, 1 English."),
                                            QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The PDF to write."),
                                       QStringLiteral("file"), QStringLiteral("sample-report.pdf"));
    const QCommandLineOption pngOption(QStringLiteral("png"), QStringLiteral("Also write the pages as PNG."),
                                       QStringLiteral("file"));
    const QCommandLineOption xlsOption(QStringLiteral("xls"),
                                       QStringLiteral("Also write the same errors as the exported workbook."),
                                       QStringLiteral("file"));
    const QCommandLineOption noQualityOption(QStringLiteral("no-quality"),
                                             QStringLiteral("Leave the quality section out."));
    parser.addOptions({errorsOption, runsOption, languageOption, outOption, pngOption, xlsOption, noQualityOption});
    parser.process(app);

    QTextStream out(stdout);
    const ReportInput input
        = sampleJob(static_cast<Language>(parser.value(languageOption).toInt()), parser.value(errorsOption).toInt());
    if (parser.isSet(xlsOption)) {
        const QString error = WorkbookWriter::write(parser.value(xlsOption), workbookOf(input));
        if (!error.isEmpty()) {
            QTextStream(stderr) << parser.value(xlsOption) << ": " << error << Qt::endl;
            return 1;
        }
    }
    const int runs = parser.value(runsOption).toInt();
    const bool withQuality = !parser.isSet(noQualityOption);
    if (runs <= 0) {
        const ReportDocument document = ReportLayout::editorsReport(input, withQuality);
        const QString error = ReportExport::writePdf(document, parser.value(outOption));
        if (!error.isEmpty()) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        if (parser.isSet(pngOption)) {
            const QString pngError = ReportExport::writePng(document, parser.value(pngOption));
            if (!pngError.isEmpty()) {
                QTextStream(stderr) << pngError << Qt::endl;
                return 1;
            }
        }
        out << parser.value(outOption) << ": " << document.pages.size() << " page(s)" << Qt::endl;
        return 0;
    }

    QList<double> layoutTimes;
    QList<double> totalTimes;
    qsizetype pages = 0;
    qsizetype bytes = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const ReportDocument document = ReportLayout::editorsReport(input, withQuality);
        const double laid = timer.nsecsElapsed() / 1e9;
        const QString error = ReportExport::writePdf(document, parser.value(outOption));
        const double total = timer.nsecsElapsed() / 1e9;
        if (!error.isEmpty()) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        layoutTimes.append(laid);
        totalTimes.append(total);
        pages = document.pages.size();
        bytes = QFileInfo(parser.value(outOption)).size();
    }
    std::sort(layoutTimes.begin(), layoutTimes.end());
    std::sort(totalTimes.begin(), totalTimes.end());
    out << "errors " << input.rows.size() << ", pages " << pages << ", PDF " << bytes << " bytes, runs " << runs
        << Qt::endl;
    out << "layout: min " << QString::number(layoutTimes.first(), 'f', 3) << " s, median "
        << QString::number(layoutTimes[runs / 2], 'f', 3) << " s" << Qt::endl;
    out << "layout + PDF: min " << QString::number(totalTimes.first(), 'f', 3) << " s, median "
        << QString::number(totalTimes[runs / 2], 'f', 3) << " s" << Qt::endl;
    return 0;
}
