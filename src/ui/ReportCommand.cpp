#include "ReportCommand.h"

#include "JobTracker.h"
#include "KeystrokeChartView.h"
#include "ReportChart.h"
#include "ReportPreparation.h"
#include "ReportPreview.h"
#include "Tdm.h"
#include "TfScrivlet.h"
#include "dialogs/TfComment.h"

#include <QLabel>
#include <QPlainTextEdit>

ReportPreview* ReportCommand::execute(TfScrivlet& window, Tdm& dm, TfComment& commentDialog)
{
    // The dialog keeps its text, so the next report of the run offers the last comment again.
    commentDialog.hide();
    if (commentDialog.exec() != ModalForm::mrOk)
        return nullptr;
    JobState& job = window.tracker().state();
    job.comment = commentDialog.Memo1->toPlainText();

    ReportInput input;
    ReportFigures& figures = input.figures;
    figures.language = job.language;
    figures.document = window.lApplicationName->text();
    figures.sizeCaption = window.cPlanVolume->text();
    figures.sizeValue = window.lPlanEditCnt->text();
    figures.timeCaption = window.cTime->text();
    figures.timeValue = window.lTime->text();
    figures.speedCaption = window.cSpeed->text();
    figures.speedValue = window.lSpeed->text();
    figures.clicksCaption = window.cCnt->text();
    figures.clicksValue = window.lCnt->text();
    figures.costCaption = window.cCost->text();
    figures.costValue = window.lCost->text();
    figures.commentCaption = commentDialog.windowTitle();
    figures.comment = job.comment;
    input.rows = ReportPreparation::fillDisplayFields(*dm.cdsErrors, job.language);
    input.chart = ReportChart::picture(window.tracker().series(), KeystrokeChartView::texts(job.language));
    // Always taken, so the preview can put the section in or leave it out without asking the window again.
    input.quality = window.qualityScore().table(job.language, TfScrivlet::decimalPoint());
    return ReportPreview::open(input, &window);
}
