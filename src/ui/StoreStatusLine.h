#pragma once

#include "Language.h"

#include <QLabel>
#include <QStringList>

// One short line in the main window about the job's files: a save that failed (shown until a save succeeds
// again) and, once per start, the damaged files that were moved aside. Hidden while there is nothing to say.
class StoreStatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit StoreStatusLine(QWidget* parent = nullptr);

    // The result of a save: an empty text clears the failure.
    void saveFinished(const QString& error);
    void setAside(const QStringList& names);
    void applyTexts(Language lang);

    bool saveFailed() const { return !failure.isEmpty(); }

    static QString failureText(Language lang, const QString& error);
    static QString setAsideText(Language lang, const QString& name);

private:
    void refresh();

    Language language = Language::Russian;
    QString failure;
    QStringList movedAside;
};
