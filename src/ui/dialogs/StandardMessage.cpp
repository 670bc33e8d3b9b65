/*
 * Shows the program's message boxes unless a test has installed a replacement. show and ask first
 * look for a handler kept in a function-local static and pass it the caption and text. Only when
 * none is set do they build and run a modal QMessageBox.
 */
#include "StandardMessage.h"

#include <QMessageBox>

namespace {
StandardMessage::Handler& handler()
{
    static StandardMessage::Handler instance;
    return instance;
}

StandardMessage::QuestionHandler& questionHandler()
{
    static StandardMessage::QuestionHandler instance;
    return instance;
}
} // namespace

void StandardMessage::show(const QString& text, QWidget* parent)
{
    if (handler()) {
        handler()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void StandardMessage::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

bool StandardMessage::ask(const QString& text, QWidget* parent)
{
    if (questionHandler())
        return questionHandler()(caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    // Any result other than Yes gives false, including a box closed without a choice.
    return box.exec() == QMessageBox::Yes;
}

void StandardMessage::setQuestionHandler(QuestionHandler newHandler)
{
    questionHandler() = std::move(newHandler);
}
