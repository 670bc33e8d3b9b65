#pragma once

#include "JobHost.h"

#include <QStringList>

#include <functional>

// A main window stand-in: answers the dialogs as preset and records what the job asked of it.
class FakeJobHost : public JobHost
{
public:
    bool chooseDocument(QString& title, quint64& window) override;
    bool enterSize(qint32& planCnt) override;
    bool enterTime(double& planTime) override;
    void sendToTray() override { ++trayCalls; }
    void bringBack() override { ++bringBackCalls; }
    void showBalloon(const QString& title, const QString& text) override;
    void setNotice(const QString& text, int width) override;
    bool execNotice() override;
    void localize() override;
    void saveState() override { ++saves; }
    void clearErrors() override { ++clears; }
    void captureError() override { ++captures; }
    void reportHooksUnavailable() override { ++hookFailures; }

    // Preset answers.
    bool confirm = true;
    QString documentTitle = QStringLiteral("Document - Editor");
    quint64 documentWindow = 0;
    qint32 sizeAnswer = 0;
    double timeAnswer = 0;
    // Runs while the notice is "open", standing for the dialog's nested loop.
    std::function<void()> whileNoticeOpen;
    // Called by localize(), as the window's Localize ends with a refresh.
    std::function<void()> onLocalize;

    // What happened.
    bool noticeOpen = false;
    QString noticeText;
    int noticeWidth = 0;
    int noticesShown = 0;
    QStringList balloons;
    QString lastBalloonTitle;
    int trayCalls = 0;
    int bringBackCalls = 0;
    int saves = 0;
    int clears = 0;
    int captures = 0;
    int localizes = 0;
    int hookFailures = 0;
};
