#include "SafeFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// Empty when the bytes are on the disk.
QString syncToDisk(int handle)
{
#ifdef Q_OS_WIN
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    if (file == INVALID_HANDLE_VALUE || !FlushFileBuffers(file))
        return qt_error_string(static_cast<int>(GetLastError()));
    return QString();
#else
    if (::fsync(handle) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
#endif
}
} // namespace

QString SafeFile::write(const QString& path, const QByteArray& data, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: that is what loses data on a full disk.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The flush and the sync are checked here, before the rename: QSaveFile's commit flushes its buffer on
    // close without looking at the result, so a short write on a full disk would replace the old file
    // with a cut one, and it ignores a failed sync, where a full disk can show itself too.
    const auto cancel = [&file] {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    };
    if (file.write(data) != data.size() || !file.flush())
        return cancel();
    if (const QString error = syncToDisk(file.handle()); !error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    file.setPermissions(permissions);
    if (!file.commit())
        return file.errorString();
    return QString();
}
