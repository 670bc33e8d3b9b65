#pragma once

class QAction;

// The main window's commands, in the order they are declared. The window shows them in its command bar and tray
// menu; the program composes what they do.
struct MainActions
{
    QAction* aClose = nullptr;
    QAction* aSelectDocument = nullptr;
    QAction* aEnterSize = nullptr;
    QAction* aEnterTime = nullptr;
    QAction* aStart = nullptr;
    QAction* aPause = nullptr;
    QAction* aStop = nullptr;
    QAction* aReport = nullptr;
    QAction* aAbout = nullptr;
    QAction* aJobs = nullptr;
};
