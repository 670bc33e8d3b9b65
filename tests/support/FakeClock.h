#pragma once

#include <QtGlobal>

// Sets the program's clock to a fixed OLE date while it lives; tests move it by seconds, awake or asleep.
class FakeClock
{
public:
    explicit FakeClock(double start = 46000.25);
    ~FakeClock();

    double now() const { return current; }
    void set(double date) { current = date; }
    void advanceSeconds(double seconds);
    // The computer sleeps: the date and the boot clock move on, the awake clock stands still.
    void sleepSeconds(double seconds);

private:
    double current;
    qint64 awake = 1000000000;
    qint64 boot = 1000000000;
};
