#include "SafeFile.h"

#include <QSaveFile>

QString SafeFile::write(const QString& path, const QByteArray& data, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: that is what loses data on a full disk.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    file.setPermissions(permissions);
    if (!file.commit())
        return file.errorString();
    return QString();
}
