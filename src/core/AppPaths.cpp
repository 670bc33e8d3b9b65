#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString withSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString AppPaths::GetPath(int mode)
{
    switch (mode) {
    case ProgramFolder:
        return withSeparator(QCoreApplication::applicationDirPath());
    case DataFolder: {
        // With no data location at all the folder lands at the root, as on a drive with no profile.
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString path = withSeparator(base + QStringLiteral("/Scrivlet"));
        if (!QFileInfo::exists(path) && QDir().mkpath(path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    default:
        return QString();
    }
}
