#pragma once

#include "Language.h"

#include <QString>
#include <QStringList>

// The program's own texts in one table per language: messages, notices, figures and the dialogs that the
// caption catalogue does not cover. A text that takes values holds them as %1, %2.
struct SystemTexts
{
    // The Russian table for Russian; the English one for English and any other stored value.
    static const SystemTexts& of(Language language);

    // The job's figures and notices.
    QString notDefined;
    QString hours; // between the hours and the minutes of a time
    QString minutes; // after the minutes
    QString trayHint;
    QString noDocument;
    QString timerStarted;
    QString timerStopped;
    QString fifteenMinutesLeft;
    QString timeIsUp;
    QString onHold;

    // The job store and the archive.
    QString saveFailed;
    QString setAside;
    QString archiveFailed;
    QString archivedJobDamaged;
    QString hooksUnavailable;
    QStringList archiveColumns; // the header of the exported CSV

    // The jobs dialog.
    QString jobsTitle;
    QStringList jobsColumns;
    QString jobsOpen;
    QString jobsDelete;
    QString jobsExport;
    QString jobsClose;
    QString jobDamaged;
    QString deleteJobQuestion;

    // The error list and the error editor.
    QString replaceFile;
    QString fileNotSaved;
    QString errorEditTitle;
    QString errorSource;
    QString errorTarget;
    QString errorReplaced;
    QString errorType;
    QString errorSeverity;
    QString errorRecurrence;
    QString errorComment;
    QString errorAccept;
    QString errorCancel;

    // The recurrence of an error as words, in the grid, the workbook and the report.
    QString yes;
    QString no;

    // The quality score: its line in the main window, with the points' word by number, and its table.
    QString pointOne;
    QString pointFew;
    QString pointMany;
    QString qualityLine;
    QString qualityLineNoSize;
    QString qualityPassed;
    QString qualityFailed;
    QString qualityTitle;
    QString qualityCorner;
    QString qualityTotal;
    QString qualityNotSet;
    QString qualityWeight;
    QString qualityPenalty;
    QString qualityErrors;
    QString qualitySize;
    QString qualityScore;
    QString qualityPassMark;
    QString qualityVerdict;
    QString qualityPass;
    QString qualityFail;

    // The report: its heading, the list's title, the letterhead's logo and the footer (company, telephone, web).
    QString reportHeader;
    QString errorsTitle;
    QString reportLogo;
    QString companyName;
    QString reportFooter;

    // The About box.
    QString phone; // before the telephone number

    // The report preview.
    QString previewTitle;
    QString print;
    QString pageSetup;
    QString zoomIn;
    QString zoomOut;
    QString fitWidth;
    QString firstPage;
    QString previousPage;
    QString nextPage;
    QString lastPage;
    QString exportMenu;
    QString exportPdf;
    QString exportPng;
    QString exportSvg;
    QString quality;
    QString qualityTip;
    QString moreCommands;
    QString printNotStarted;
    QString printRefused;
    QString pageOfPages;
};
