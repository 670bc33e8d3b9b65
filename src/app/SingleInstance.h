#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

// One program per data folder: two would save over each other's job. The first start holds a lock file in
// the data folder and listens on a local socket of this user; a later start asks it to come to the front.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one: the lock is taken (a stale lock of a dead process is taken over).
    bool acquire();
    // Asks the running program to show its main window; false when it could not be reached.
    bool activateRunning(int timeoutMs = 3000);

    QString serverName() const { return name; }

Q_SIGNALS:
    void activationRequested();

private:
    QLockFile lock;
    QString name;
    std::unique_ptr<QLocalServer> server;
};
