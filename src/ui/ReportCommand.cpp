#include "ReportCommand.h"

#include "JobTracker.h"
#include "KeystrokeChartView.h"
#include "LanguageCatalogue.h"
#include "QualityScore.h"
#include "ReportChart.h"
#include "ReportPreparation.h"
#include "ReportPreview.h"
#include "Tdm.h"
#include "dialogs/TfComment.h"

#include <QLocale>
#include <QPlainTextEdit>

ReportPreview* ReportCommand::execute(JobTracker& tracker, Tdm& dm, TfComment& commentDialog,
                                      const QualityScore& quality, std::optional<Language> captionLanguage,
                                      QWidget* parent)
{
    // The dialog keeps its text, so the next report of the run offers the last comment again.
    commentDialog.hide();
    if (commentDialog.exec() != ModalForm::mrOk)
        return nullptr;
    JobState& job = tracker.state();
    job.comment = commentDialog.Memo1->toPlainText();

    // The report prints what the main window shows: its captions and the tracker's figure texts.
    const auto caption = [captionLanguage](const char* name) {
        const QString key = QString::fromLatin1(name);
        return captionLanguage ? LanguageCatalogue::text(key, *captionLanguage).value_or(QString())
                               : LanguageCatalogue::design(key);
    };
    const ValueLabels& values = tracker.labels();
    ReportInput input;
    ReportFigures& figures = input.figures;
    figures.language = job.language;
    figures.document = values.lApplicationName;
    figures.sizeCaption = caption("cPlanVolume");
    figures.sizeValue = values.lPlanEditCnt;
    figures.timeCaption = caption("cTime");
    figures.timeValue = values.lTime;
    figures.speedCaption = caption("cSpeed");
    figures.speedValue = values.lSpeed;
    figures.clicksCaption = caption("cCnt");
    figures.clicksValue = values.lCnt;
    figures.costCaption = caption("cCost");
    figures.costValue = values.lCost;
    figures.commentCaption = commentDialog.windowTitle();
    figures.comment = job.comment;
    input.rows = ReportPreparation::fillDisplayFields(*dm.cdsErrors, job.language);
    input.chart = ReportChart::picture(tracker.series(), KeystrokeChartView::texts(captionLanguage));
    // Always taken, so the preview can put the section in or leave it out without asking the window again.
    input.quality = quality.table(job.language, QLocale::system().decimalPoint());
    return ReportPreview::open(input, parent);
}
