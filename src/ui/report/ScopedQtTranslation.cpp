#include "ScopedQtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

ScopedQtTranslation::ScopedQtTranslation(Language language)
{
    if (language != Language::Russian)
        return;
    // Where the machine has no Russian translation of Qt, its texts simply stay English.
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed = QCoreApplication::installTranslator(&translator);
}

ScopedQtTranslation::~ScopedQtTranslation()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
}
