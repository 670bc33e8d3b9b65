/*
 * Loads Qt's Russian translation once and installs or removes it from the application as the
 * language changes; the destructor removes it.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations(QObject* parent)
    : QObject(parent)
    , russian(new QTranslator(this))
{
    loaded = russian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QtTranslations::~QtTranslations()
{
    apply(Language::English);
}

void QtTranslations::apply(Language language)
{
    const bool wanted = language == Language::Russian && loaded;
    if (wanted == installed)
        return;
    if (wanted)
        installed = QCoreApplication::installTranslator(russian);
    else
        QCoreApplication::removeTranslator(russian);
    // installed stays false when installation failed, so a later Russian apply tries again.
    installed = wanted && installed;
}
