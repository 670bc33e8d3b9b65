#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C in a terminal) into an ordinary close on the UI
// thread, so the job and the language are saved as when the window is closed.
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;

Q_SIGNALS:
    void requested();

private:
    static void handle(int signal);
    void readSignal();

    static int writeEnd;
    int readEnd = -1;
    QSocketNotifier* notifier = nullptr;
};
