#pragma once

#include <QString>

#include <functional>

class QWidget;

// The platform's standard message box: the text, an OK button (or Yes and No), the program's title as caption.
// Tests replace what it does, so that nothing waits for a click.
class StandardMessage
{
public:
    using Handler = std::function<void(const QString& caption, const QString& text)>;
    using QuestionHandler = std::function<bool(const QString& caption, const QString& text)>;

    static void show(const QString& text, QWidget* parent = nullptr);
    // An empty handler brings the message box back.
    static void setHandler(Handler handler);
    // A question with Yes and No, No the default; true for Yes.
    static bool ask(const QString& text, QWidget* parent = nullptr);
    static void setQuestionHandler(QuestionHandler handler);

    static inline const QString caption = QStringLiteral("Scrivlet");
};
