#pragma once

#include <QString>

// What the job logic asks of the program around it: dialogs, the tray, saving. The session implements it; tests
// use a fake.
class JobHost
{
public:
    virtual ~JobHost() = default;

    // The set-up dialogs; each returns true when confirmed and then hands back its value. The chooser hands
    // back the chosen window's title and native id (0 when the window system has none).
    virtual bool chooseDocument(QString& title, quint64& window) = 0;
    virtual bool enterSize(qint32& planCnt) = 0;
    virtual bool enterTime(double& planTime) = 0;

    // Hides the main window and its taskbar entry; the tray icon stays.
    virtual void sendToTray() = 0;
    // Restores the main window and brings it to the front.
    virtual void bringBack() = 0;
    virtual void showBalloon(const QString& title, const QString& text) = 0;

    // The notice dialog: text and outer width first, then shown modally. Returns false, without
    // waiting, when the dialog is already open; it then shows the new text and width.
    virtual void setNotice(const QString& text, int width) = 0;
    virtual bool execNotice() = 0;

    // Re-applies the captions of the current language and refreshes the figures.
    virtual void localize() = 0;
    virtual void saveState() = 0;
    // Empties the error list of the previous document.
    virtual void clearErrors() = 0;
    // Keeps the current job in the archive before it is replaced; false when it could not be kept, and the
    // command then leaves the job as it is.
    virtual bool archiveJob() { return true; }
    // Alt+E in the document: bring the window back and paste the clipboard into the error editor.
    virtual void captureError() = 0;
    // The hook library could not be loaded, so nothing can be counted.
    virtual void reportHooksUnavailable() = 0;
};
