#include "FakeJobHost.h"

bool FakeJobHost::chooseDocument(QString& title, quint64& window)
{
    if (confirm) {
        title = documentTitle;
        window = documentWindow;
    }
    return confirm;
}

bool FakeJobHost::enterSize(qint32& planCnt)
{
    if (confirm)
        planCnt = sizeAnswer;
    return confirm;
}

bool FakeJobHost::enterTime(double& planTime)
{
    if (confirm)
        planTime = timeAnswer;
    return confirm;
}

void FakeJobHost::showBalloon(const QString& title, const QString& text)
{
    lastBalloonTitle = title;
    balloons.append(text);
}

void FakeJobHost::setNotice(const QString& text, int width)
{
    noticeText = text;
    noticeWidth = width;
}

bool FakeJobHost::execNotice()
{
    if (noticeOpen)
        return false;
    ++noticesShown;
    noticeOpen = true;
    if (whileNoticeOpen) {
        auto nested = whileNoticeOpen;
        whileNoticeOpen = nullptr;
        nested();
    }
    noticeOpen = false;
    return true;
}

void FakeJobHost::localize()
{
    ++localizes;
    if (onLocalize)
        onLocalize();
}
