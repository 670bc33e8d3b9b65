#include "StoreStatusLine.h"

StoreStatusLine::StoreStatusLine(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lStoreStatus"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    setTextFormat(Qt::PlainText);
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    setPalette(warning);
    hide();
}

QString StoreStatusLine::failureText(qint32 lang, const QString& error)
{
    return lang == 0 ? QStringLiteral("Работа не сохранена: %1. Новая попытка через 30 секунд.").arg(error)
                     : QStringLiteral("The job could not be saved: %1. Trying again in 30 seconds.").arg(error);
}

QString StoreStatusLine::setAsideText(qint32 lang, const QString& name)
{
    return lang == 0 ? QStringLiteral("Файл не читался и сохранён как %1.").arg(name)
                     : QStringLiteral("A file did not load and was kept as %1.").arg(name);
}

void StoreStatusLine::saveFinished(const QString& error)
{
    if (error == failure)
        return;
    failure = error;
    refresh();
}

void StoreStatusLine::setAside(const QStringList& names)
{
    movedAside = names;
    refresh();
}

void StoreStatusLine::applyTexts(qint32 lang)
{
    language = lang;
    refresh();
}

void StoreStatusLine::refresh()
{
    QStringList lines;
    if (!failure.isEmpty())
        lines.append(failureText(language, failure));
    for (const QString& name : movedAside)
        lines.append(setAsideText(language, name));
    setText(lines.join(QLatin1Char('\n')));
    setAccessibleName(text());
    setVisible(!lines.isEmpty());
    raise();
}
