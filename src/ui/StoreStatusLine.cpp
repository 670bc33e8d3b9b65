/*
 * A hidden red label that rebuilds its whole text whenever the save failure, the set-aside names
 * or the language change: the failure line first, then one line per set-aside file. It shows
 * itself only while there is at least one line.
 */
#include "StoreStatusLine.h"

#include "SystemTexts.h"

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

QString StoreStatusLine::failureText(Language lang, const QString& error)
{
    return SystemTexts::of(lang).saveFailed.arg(error);
}

QString StoreStatusLine::setAsideText(Language lang, const QString& name)
{
    return SystemTexts::of(lang).setAside.arg(name);
}

void StoreStatusLine::saveFinished(const QString& error)
{
    // An unchanged result skips the rebuild, so repeated successful saves do no work.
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

void StoreStatusLine::applyTexts(Language lang)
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
    // Puts the label above its sibling widgets on every refresh.
    raise();
}
