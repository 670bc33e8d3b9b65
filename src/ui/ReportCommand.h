#pragma once

class ReportPreview;
class Tdm;
class TfComment;
class TfScrivlet;

// The Report command: asks for the closing comment, writes the error list's display fields in the report's
// language, takes a snapshot of the figures, the chart and the rows, and shows it in a modeless preview.
class ReportCommand
{
public:
    // The preview shown, or none when the comment dialog was not confirmed (then nothing changes).
    static ReportPreview* execute(TfScrivlet& window, Tdm& dm, TfComment& commentDialog);
};
