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
    apply(1);
}

void QtTranslations::apply(qint32 language)
{
    const bool wanted = language == 0 && loaded;
    if (wanted == installed)
        return;
    if (wanted)
        installed = QCoreApplication::installTranslator(russian);
    else
        QCoreApplication::removeTranslator(russian);
    installed = wanted && installed;
}
