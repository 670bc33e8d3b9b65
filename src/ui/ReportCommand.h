#pragma once

#include <QtGlobal>

#include <optional>

class JobTracker;
class QWidget;
class QualityScore;
class ReportPreview;
class Tdm;
class TfComment;

// The Report command: asks for the closing comment, writes the error list's display fields in the report's
// language, takes a snapshot of the figures, the chart and the rows, and shows it in a modeless preview.
class ReportCommand
{
public:
    // captionLanguage: the language whose captions the main window shows; none while it shows its design texts.
    // The preview shown, or none when the comment dialog was not confirmed (then nothing changes).
    static ReportPreview* execute(JobTracker& tracker, Tdm& dm, TfComment& commentDialog, const QualityScore& quality,
                                  std::optional<qint32> captionLanguage, QWidget* parent);
};
