#include "TestSession.h"

TestSession::TestSession(std::unique_ptr<WindowSystem> windows)
    : Session(std::move(windows))
{
}

bool TestSession::chooseDocument(QString& title, quint64& window)
{
    if (!chosenDocument)
        return Session::chooseDocument(title, window);
    title = *chosenDocument;
    window = 0;
    return true;
}
