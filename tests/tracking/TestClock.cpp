#include "Clock.h"

#include <QTest>

#include <ctime>

// The local clock: Now's reading of the local time zone, looked up once a minute, against Qt's reading of it.
class TestClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void followsZoneAcrossTransitions_data();
    void followsZoneAcrossTransitions();
    void nowIsTheLocalTime();
};

namespace {
void setZone(const QByteArray& zone)
{
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

qint64 utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}
} // namespace

void TestClock::cleanup()
{
    setZone(QByteArray());
}

void TestClock::followsZoneAcrossTransitions_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("transition");
    QTest::newRow("Berlin, summer time begins") << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 1, 0);
    QTest::newRow("Berlin, summer time ends") << QByteArray("Europe/Berlin") << utc(2026, 10, 25, 1, 0);
    // Half an hour of summer time.
    QTest::newRow("Lord Howe, summer time ends") << QByteArray("Australia/Lord_Howe") << utc(2026, 4, 4, 15, 0);
    QTest::newRow("Kathmandu, no transition") << QByteArray("Asia/Kathmandu") << utc(2026, 6, 1, 18, 15);
    QTest::newRow("UTC, around midnight") << QByteArray("UTC") << utc(2026, 12, 31, 0, 0);
}

// Read every few seconds across the change of offset, then with the clock set back over it: each reading is the
// local time Qt gives for that moment, to the millisecond.
void TestClock::followsZoneAcrossTransitions()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, transition);
    setZone(zone);
    QList<qint64> moments;
    for (qint64 ms = transition - 125'000; ms <= transition + 125'000; ms += 2'999)
        moments.append(ms);
    moments << transition - 1 << transition << transition + 1 << transition - 60'001 << transition + 59'999;
    for (const qint64 ms : moments) {
        const double expected = Clock::toOleDate(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
        const double actual = Clock::localOleDate(ms);
        // Exactly: a fuzzy compare of dates near 46,000 days would let a few milliseconds through.
        QVERIFY2(
            actual == expected,
            qPrintable(
                QStringLiteral("at %1 ms: %2, expected %3").arg(ms).arg(actual, 0, 'f', 12).arg(expected, 0, 'f', 12)));
    }
}

void TestClock::nowIsTheLocalTime()
{
    setZone("Asia/Kathmandu");
    const double before = Clock::toOleDate(QDateTime::currentDateTime());
    const double now = Clock::Now();
    const double after = Clock::toOleDate(QDateTime::currentDateTime());
    QVERIFY2(before <= now && now <= after, qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(now).arg(after)));
}

QTEST_GUILESS_MAIN(TestClock)
#include "TestClock.moc"
