#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// The user the socket's name belongs to: Windows' local sockets are named pipes, shared by every session.
QString userTag()
{
#ifdef Q_OS_WIN
    wchar_t name[257] = {};
    DWORD size = 257;
    if (!GetUserNameW(name, &size))
        return QStringLiteral("user");
    return QString::fromLatin1(QString::fromWCharArray(name).toLower().toUtf8().toHex());
#else
    return QString::number(::getuid());
#endif
}
} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , lock(dataFolder + QStringLiteral("scrivlet.lock"))
{
    // A live program holds its lock however long it runs; only a dead owner makes it stale.
    lock.setStaleLockTime(0);
    const QByteArray folderHash = QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    name = QStringLiteral("scrivlet-%1-%2").arg(userTag()).arg(QString::fromLatin1(folderHash.left(16)));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (!lock.tryLock(0)) {
        // A folder where no lock can be made at all (read-only, full) must not keep the program from starting.
        if (lock.error() != QLockFile::LockFailedError)
            return true;
        return false;
    }
    server = std::make_unique<QLocalServer>();
    // Only this user may ask us to come forward.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed program would block listening.
    QLocalServer::removeServer(name);
    if (server->listen(name)) {
        connect(server.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                // The connection itself is the request; nothing it sends is read.
                socket->disconnectFromServer();
                socket->deleteLater();
                Q_EMIT activationRequested();
            }
        });
    }
    return true;
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    // The running program may still be starting: give it a moment to listen.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(500)) {
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}
