#pragma once

// Sets the program's clock to a fixed OLE date while it lives; tests move it by seconds.
class FakeClock
{
public:
    explicit FakeClock(double start = 46000.25);
    ~FakeClock();

    double now() const { return current; }
    void set(double date) { current = date; }
    void advanceSeconds(double seconds) { current += seconds / 86400.0; }

private:
    double current;
};
