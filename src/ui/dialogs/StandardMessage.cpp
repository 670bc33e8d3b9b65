#include "StandardMessage.h"

#include <QMessageBox>

namespace {
StandardMessage::Handler& handler()
{
    static StandardMessage::Handler instance;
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
