#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace {
// The roaming application-data folder, which follows the user from machine to machine on a domain.
QString userDataBase()
{
#ifdef Q_OS_WIN
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return QDir::fromNativeSeparators(QString::fromWCharArray(path));
    return QString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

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
        const QString base = userDataBase();
        const QString path = withSeparator(base + QStringLiteral("/Scrivlet"));
        if (!QFileInfo::exists(path) && QDir().mkpath(path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    default:
        return QString();
    }
}
