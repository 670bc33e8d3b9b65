#pragma once

#include <QDateTime>
#include <QtGlobal>

// Sets the program's clock to a fixed OLE date while it lives; tests move it by seconds, awake or asleep.
class FakeClock
{
public:
    // A start date, for a member initialised through a constructor argument.
    struct Zoneless
    {
        double date;
    };

    explicit FakeClock(double start = 46000.25);
    // A clock of real instants from the given moment on: its local dates follow the process's time zone (TZ),
    // daylight saving included, as the real clock's do.
    explicit FakeClock(const QDateTime& start);
    ~FakeClock();

    double now() const;
    void set(double date);
    void advanceSeconds(double seconds);
    // The computer sleeps: the date and the boot clock move on, the awake clock stands still.
    void sleepSeconds(double seconds);

private:
    void moveOn(double seconds);

    bool zoned = false;
    double current = 0;
    qint64 instant = 0;
    qint64 awake = 1000000000;
    qint64 boot = 1000000000;
};
